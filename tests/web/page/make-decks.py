#!/usr/bin/python3
"""Makes decks for the page's tests from a good deck, small on disk:

    make-decks.py hostile GOOD.pptx OUTDIR   its notes part grown to 400 MB
        of notes (a few hundred kilobytes packed), the same at 300 MB whose
        sizes in the archive say 1,000 bytes (a ZIP bomb that lies), and the
        deck with 10,000 entries more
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


def grown_notes(path, megabytes, zip64):
    with zipfile.ZipFile(good) as deck:
        head, _, rest = deck.read(NOTES).partition(b"<a:t>")
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as target:
        copy(target, leave_out=(NOTES,))
        with target.open(NOTES, "w", force_zip64=zip64) as part:
            part.write(head + b"<a:t>")
            block = b"x" * (1 << 20)
            for _ in range(megabytes):
                part.write(block)
            part.write(b"</a:t>" + rest.partition(b"</a:t>")[2])


def claim_size(path, name, size):
    """Writes SIZE as the entry's unpacked size in both of its headers."""
    with zipfile.ZipFile(path) as deck:
        info = deck.getinfo(name)
    with open(path, "r+b") as f:
        data = f.read()
        f.seek(info.header_offset + 22)
        f.write(size.to_bytes(4, "little"))
        central = data.index(b"PK\x01\x02" + data[info.header_offset + 4:info.header_offset + 6],
                             data.rindex(b"PK\x05\x06") - 46 - 2000000)
        while data[central + 46:central + 46 + len(name)] != name.encode():
            central = data.index(b"PK\x01\x02", central + 4)
        f.seek(central + 24)
        f.write(size.to_bytes(4, "little"))


def hostile():
    big = f"{out}/notes-400mb.pptx"
    grown_notes(big, 400, True)
    bomb = f"{out}/bomb.pptx"
    grown_notes(bomb, 300, False)
    claim_size(bomb, NOTES, 1000)
    many = f"{out}/many-entries.pptx"
    with zipfile.ZipFile(many, "w", zipfile.ZIP_STORED) as target:
        copy(target)
        for n in range(10000):
            target.writestr(f"ppt/media/filler{n}.bin", b"")
    return [big, bomb, many]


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
