#!/usr/bin/python3
"""Makes decks that would take a reader's memory or time, small on disk,
from a good deck: its notes part grown to 400 MB of spaces (a ZIP bomb of
a few hundred kilobytes), and the deck with 10,000 entries more.

    make-hostile-decks.py GOOD.pptx OUTDIR     (prints the decks' paths)
"""
import sys
import zipfile

good, out = sys.argv[1], sys.argv[2]


def copy(source, target):
    with zipfile.ZipFile(source) as deck:
        for info in deck.infolist():
            if info.filename != "ppt/notesSlides/notesSlide1.xml":
                target.writestr(info, deck.read(info), compress_type=zipfile.ZIP_DEFLATED)


bomb = f"{out}/bomb.pptx"
with zipfile.ZipFile(bomb, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as target:
    copy(good, target)
    with target.open("ppt/notesSlides/notesSlide1.xml", "w", force_zip64=True) as part:
        part.write(b'<?xml version="1.0" encoding="UTF-8"?><p:notes>')
        block = b" " * (1 << 20)
        for _ in range(400):
            part.write(block)
        part.write(b"</p:notes>")

many = f"{out}/many-entries.pptx"
with zipfile.ZipFile(many, "w", zipfile.ZIP_STORED) as target:
    with zipfile.ZipFile(good) as deck:
        for info in deck.infolist():
            target.writestr(info, deck.read(info))
    for n in range(10000):
        target.writestr(f"ppt/media/filler{n}.bin", b"")

print(bomb)
print(many)
