#!/usr/bin/env python3
"""Prints a folder path that makes a file's path exactly so many bytes long.

deep_folder.py BASE NAME BYTES FILLER

Prints FOLDER, a relative path of folders named with FILLER characters (and
"x" where a byte is left over), each ended by "\\", such that BASE + FOLDER +
NAME is BYTES bytes in code page 932. No folder name is longer than 60 bytes.
"""
import sys


def folder_for(base, name, total, filler):
    """The folder path, or None when no folder gives that length."""
    width = len(filler.encode('cp932'))
    rest = total - len((base + name).encode('cp932'))
    folder = ''
    while rest > 0:
        room = min(rest - 1, 60)
        if rest - room - 1 == 1:  # no room would be left for a name and its "\"
            room -= 1
        folder += filler * (room // width) + 'x' * (room % width) + '\\'
        rest -= room + 1
    return folder if len((base + folder + name).encode('cp932')) == total else None


if __name__ == '__main__':
    found = folder_for(sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4])
    if found is None:
        sys.exit(f'no folder makes {sys.argv[1]}...{sys.argv[2]} {sys.argv[3]} bytes long')
    print(found)
