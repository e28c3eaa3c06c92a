#!/usr/bin/env python3
"""Checks a program output written in code page 932 against its UTF-8
expectation.

compare_cp932.py EXPECTED_UTF8 ACTUAL_CP932

Every character that code page 932 holds must come out as its exact bytes.
A character it lacks comes out as whatever the system's conversion puts in
its place: the default character "?" (one per UTF-16 unit at most), or a
best-fit character of the code page. Those places are listed, so that a
change in them shows.
"""
import re
import sys

# One character of the code page: a single byte, or a lead byte and a trail.
ONE_CHARACTER = rb'(?:[\x81-\x9f\xe0-\xfc][\x40-\x7e\x80-\xfc]|[\x20-\x7e\xa1-\xdf])'
SUBSTITUTE = rb'(?:\?\??|' + ONE_CHARACTER + rb')'


def compare(expected, actual):
    """(whether ACTUAL bytes match the EXPECTED text, lines that say how)."""
    pattern = b''
    lacking = []
    for ch in expected:
        try:
            pattern += re.escape(ch.encode('cp932'))
        except UnicodeEncodeError:
            pattern += b'(' + SUBSTITUTE + b')'
            lacking.append(ch)
    match = re.compile(pattern, re.DOTALL).fullmatch(actual)
    if match:
        return True, [f'U+{ord(ch):04X} (not in CP932) -> {group.hex(" ")}'
                      for ch, group in zip(lacking, match.groups())]

    # Where the two part, walking both from the start.
    position = 0
    for index, ch in enumerate(expected):
        try:
            wanted = ch.encode('cp932')
            ok = actual.startswith(wanted, position)
        except UnicodeEncodeError:
            found = re.compile(SUBSTITUTE).match(actual, position)
            ok = found is not None
            wanted = found.group(0) if found else b''
        if not ok:
            return False, [f'differs at expected character {index} of {len(expected)}, '
                           f'near {expected[index:index + 20]!r}',
                           f'output from byte {position}: {actual[position:position + 40]!r}']
        position += len(wanted)
    return False, [f'output goes on after the expected text: {actual[position:position + 40]!r}']


if __name__ == '__main__':
    with open(sys.argv[1], 'rb') as f:
        wanted_text = f.read().decode('utf-8')
    with open(sys.argv[2], 'rb') as f:
        got = f.read()
    same, notes = compare(wanted_text, got)
    for note in notes:
        print('    ' + note)
    sys.exit(0 if same else 1)
