#!/usr/bin/python3
"""Checks package manifests against the schemas kept with them.

Usage: validate_manifests.py SCHEMA_DIR MANIFEST...
A winget file is checked against the schema its ManifestType and
ManifestVersion name, a .json file against the Scoop schema. Prints each
fault and ends with status 1 when there is any.
"""
import json
import pathlib
import sys

import jsonschema
import yaml


def schema_for(schemas, manifest):
    if manifest.suffix == ".json":
        return schemas / "scoop.schema.json", json.loads(manifest.read_text())
    data = yaml.safe_load(manifest.read_text())
    name = "winget.%s.%s.schema.json" % (data.get("ManifestType"), data.get("ManifestVersion"))
    return schemas / name, data


def main():
    schemas = pathlib.Path(sys.argv[1])
    faults = 0
    for path in map(pathlib.Path, sys.argv[2:]):
        schema_path, data = schema_for(schemas, path)
        if not schema_path.exists():
            print("%s: no schema %s" % (path, schema_path.name))
            faults += 1
            continue
        schema = json.loads(schema_path.read_text())
        validator = jsonschema.Draft7Validator(schema, format_checker=jsonschema.FormatChecker())
        for error in validator.iter_errors(data):
            print("%s: %s: %s" % (path, "/".join(map(str, error.path)), error.message))
            faults += 1
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
