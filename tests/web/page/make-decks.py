#!/usr/bin/python3
"""Makes decks for the page's tests from a good deck, small on disk:

    make-decks.py hostile GOOD.pptx OUTDIR   its notes part grown to 400 MB
        of spaces (a ZIP bomb of a few hundred kilobytes), and the deck with
        10,000 entries more
    make-decks.py large GOOD.pptx OUTDIR     the deck with 600 KB of stored
        pictures among its parts, and the same behind 300 KB of data that is
        no part of the archive (a self-extractor's stub)

It prints the decks' paths.
"""
import os
import random
import sys
import zipfile

what, good, out = sys.argv[1:4]
NOTES = "ppt/notesSlides/notesSlide1.xml"


def copy(target, leave_out=()):
    with zipfile.ZipFile(good) as deck:
        for info in deck.infolist():
            if info.filename not in leave_out:
                target.writestr(info, deck.read(info), compress_type=zipfile.ZIP_DEFLATED)


def hostile():
    bomb = f"{out}/bomb.pptx"
    with zipfile.ZipFile(bomb, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as target:
        copy(target, leave_out=(NOTES,))
        with target.open(NOTES, "w", force_zip64=True) as part:
            part.write(b'<?xml version="1.0" encoding="UTF-8"?><p:notes>')
            block = b" " * (1 << 20)
            for _ in range(400):
                part.write(block)
            part.write(b"</p:notes>")
    many = f"{out}/many-entries.pptx"
    with zipfile.ZipFile(many, "w", zipfile.ZIP_STORED) as target:
        copy(target)
        for n in range(10000):
            target.writestr(f"ppt/media/filler{n}.bin", b"")
    return [bomb, many]


def large():
    noise = random.Random(7)
    pictures = f"{out}/pictures.pptx"
    with zipfile.ZipFile(pictures, "w", zipfile.ZIP_DEFLATED) as target:
        with zipfile.ZipFile(good) as deck:
            for n, info in enumerate(deck.infolist()):
                target.writestr(info, deck.read(info), compress_type=zipfile.ZIP_DEFLATED)
                if n % 4 == 0:
                    target.writestr(f"ppt/media/image{n}.png", noise.randbytes(100_000),
                                    compress_type=zipfile.ZIP_STORED)
    stub = f"{out}/stub.pptx"
    with open(stub, "wb") as target, open(pictures, "rb") as source:
        target.write(b"MZ" + noise.randbytes(300_000))
        target.write(source.read())
    assert os.path.getsize(pictures) > 600_000
    return [pictures, stub]


print("\n".join({"hostile": hostile, "large": large}[what]()))
