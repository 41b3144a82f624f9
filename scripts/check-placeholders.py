#!/usr/bin/env python3
"""A translation keeps what the program reads in its text: every "{name}"
the program fills in, an access key ("&") where the English has one, and the
line ends of a text that ends in one. Prints each fault; exits 1 if any."""
import ast
import re
import sys


def entries(path):
    """Yields (msgid, [msgstr...]) for each entry of a .po file."""
    entry, key = {}, None
    def flush():
        if "msgid" in entry and entry["msgid"]:
            strs = [v for k, v in sorted(entry.items()) if k.startswith("msgstr")]
            yield entry["msgid"], strs
    for line in open(path, encoding="utf-8"):
        line = line.strip()
        if not line or line.startswith("#"):
            if not line and entry:
                yield from flush()
                entry, key = {}, None
            continue
        match = re.match(r'^(msgid_plural|msgid|msgstr(?:\[\d+\])?|msgctxt)\s+(".*")$', line)
        if match:
            key = match.group(1)
            entry[key] = ast.literal_eval(match.group(2))
        elif line.startswith('"') and key:
            entry[key] += ast.literal_eval(line)
    if entry:
        yield from flush()


def access_keys(text):
    return len(re.findall(r"&(?!&)", text.replace("&&", "")))


def main(path):
    faults = 0
    for msgid, msgstrs in entries(path):
        names = set(re.findall(r"\{\w+\}", msgid))
        for msgstr in msgstrs:
            problems = []
            if set(re.findall(r"\{\w+\}", msgstr)) != names:
                problems.append("places to fill in differ")
            if access_keys(msgstr) != access_keys(msgid):
                problems.append("access keys differ")
            if msgid.endswith("\n") != msgstr.endswith("\n"):
                problems.append("line end at the end differs")
            if msgid.endswith(" ") != msgstr.endswith(" "):
                problems.append("blank at the end differs")
            for problem in problems:
                print(f"{path}: {problem}: {msgid!r} -> {msgstr!r}", file=sys.stderr)
                faults += 1
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(max(main(path) for path in sys.argv[1:]))
