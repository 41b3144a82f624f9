#!/usr/bin/env python3
"""Writes the portable zip so that the same files always give the same bytes.

    write_zip.py OUTPUT MTIME FOLDER NAME=FILE...

Every entry lies in FOLDER/ (itself an entry first), the files sorted by
name, each dated MTIME (seconds since 1970, read as UTC) with fixed
permissions: nothing of the build machine's clock, time zone, umask, user
or folder order gets in.
"""

import sys
import time
import zipfile

# The Unix permissions unzip gives back; Windows reads none of them.
FOLDER_MODE = 0o40755
FILE_MODE = 0o100644
PROGRAM_MODE = 0o100755
MS_DOS_DIRECTORY = 0x10
# The "made by" system whose upper attribute bits are Unix permissions.
UNIX = 3
# A zip's dates run from 1980 on.
EARLIEST = (1980, 1, 1, 0, 0, 0)


def entry(name, mtime, mode):
    info = zipfile.ZipInfo(name, date_time=mtime)
    info.create_system = UNIX
    info.external_attr = mode << 16
    return info


def main(argv):
    if len(argv) < 5:
        sys.exit("usage: write_zip.py OUTPUT MTIME FOLDER NAME=FILE...")
    output, seconds, folder = argv[1], int(argv[2]), argv[3]
    mtime = max(EARLIEST, tuple(time.gmtime(seconds))[:6])
    files = sorted(argument.split("=", 1) for argument in argv[4:])
    with zipfile.ZipFile(output, "w") as archive:
        top = entry(folder + "/", mtime, FOLDER_MODE)
        top.external_attr |= MS_DOS_DIRECTORY
        archive.writestr(top, b"")
        for name, path in files:
            mode = PROGRAM_MODE if name.lower().endswith(".exe") else FILE_MODE
            info = entry(folder + "/" + name, mtime, mode)
            info.compress_type = zipfile.ZIP_DEFLATED
            with open(path, "rb") as source:
                archive.writestr(info, source.read(), compresslevel=9)


if __name__ == "__main__":
    main(sys.argv)
