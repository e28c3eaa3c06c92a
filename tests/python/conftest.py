"""Shared pieces of the package's tests: the command to compare with, the
fixture decks, and decks made for a case (damaged or not decks at all)."""

import json
import os
import pathlib
import struct
import subprocess
import zipfile

import pytest

FIXTURES = pathlib.Path(__file__).resolve().parents[1] / "fixtures"
FIXTURE_DECKS = sorted(FIXTURES.glob("*.pptx"))
NOTES_PART = "ppt/notesSlides/notesSlide1.xml"


def command_path():
    path = os.environ.get("ORV_COMMAND")
    if not path:
        pytest.skip("ORV_COMMAND names no built orvindalmquessa")
    return path


def command_records(deck, *switches):
    """The command's --format=jsonl for `deck`: its lines as dicts, without
    the deck's name, and the problems it reported about the deck."""
    run = subprocess.run(
        [command_path(), "-c", "--format=jsonl", *switches, "--", str(deck)],
        capture_output=True,
    )
    assert run.returncode in (0, 2), run.stderr
    records = []
    for line in run.stdout.decode("utf-8").splitlines():
        record = json.loads(line)
        del record["deck"]
        records.append(record)
    prefix = f"orvindalmquessa: {deck}: ".encode()
    problems = [l[len(prefix):].decode() for l in run.stderr.splitlines() if l.startswith(prefix)]
    return records, problems


def as_dicts(deck):
    return [
        {"slide": s.number, "slide_id": s.slide_id, "title": s.title, "section": s.section, "hidden": s.hidden, "notes": s.notes}
        for s in deck.slides
    ]


def rezip(source, target, drop=(), stored=False):
    """`source` rewritten to `target`, leaving the entries in `drop` out."""
    with zipfile.ZipFile(source) as old, zipfile.ZipFile(
        target, "w", zipfile.ZIP_STORED if stored else zipfile.ZIP_DEFLATED
    ) as new:
        for info in old.infolist():
            if info.filename not in drop:
                new.writestr(info.filename, old.read(info.filename))
    return target


def with_bad_crc(source, target, part=NOTES_PART):
    """`source` with one byte of `part`'s stored data changed, so that its
    CRC no longer matches."""
    rezip(source, target, stored=True)
    data = bytearray(target.read_bytes())
    with zipfile.ZipFile(target) as archive:
        info = archive.getinfo(part)
    name_length, extra_length = struct.unpack_from("<HH", data, info.header_offset + 26)
    at = info.header_offset + 30 + name_length + extra_length + info.file_size // 2
    data[at] ^= 0x20
    target.write_bytes(bytes(data))
    return target


def compound_file(*streams):
    """A small compound file holding streams of the given names and no data,
    as legacy Office files and password-protected decks are."""
    names = ["Root Entry", *streams]
    sectors = (len(names) + 3) // 4
    header = bytearray(512)
    header[0:8] = b"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"
    struct.pack_into("<HHHHH", header, 0x18, 0x3E, 3, 0xFFFE, 9, 6)
    struct.pack_into("<I", header, 0x2C, 1)
    struct.pack_into("<I", header, 0x30, 1)
    struct.pack_into("<III", header, 0x38, 4096, 0xFFFFFFFE, 0)
    struct.pack_into("<I", header, 0x44, 0xFFFFFFFE)
    for i in range(109):
        struct.pack_into("<I", header, 0x4C + 4 * i, 0 if i == 0 else 0xFFFFFFFF)
    fat = bytearray(b"\xFF" * 512)
    struct.pack_into("<I", fat, 0, 0xFFFFFFFD)
    for s in range(1, sectors + 1):
        struct.pack_into("<I", fat, 4 * s, 0xFFFFFFFE if s == sectors else s + 1)
    directory = bytearray(sectors * 512)
    for i, name in enumerate(names):
        at = i * 128
        encoded = name.encode("utf-16-le")
        directory[at:at + len(encoded)] = encoded
        struct.pack_into("<H", directory, at + 0x40, len(encoded) + 2)
        directory[at + 0x42] = 5 if i == 0 else 2
        struct.pack_into("<I", directory, at + 0x44, 0xFFFFFFFF)
        struct.pack_into("<I", directory, at + 0x48, i + 1 if 0 < i < len(names) - 1 else 0xFFFFFFFF)
        struct.pack_into("<I", directory, at + 0x4C, 1 if i == 0 and len(names) > 1 else 0xFFFFFFFF)
        struct.pack_into("<I", directory, at + 0x74, 0xFFFFFFFE)
    return bytes(header + fat + directory)


def made_decks(folder):
    """Decks the fixtures do not cover: a notes part that fails its CRC, a
    linked notes part missing from the archive, a deck of stored (not
    deflated) entries."""
    base = FIXTURES / "sections-hidden.pptx"
    return [
        with_bad_crc(base, folder / "bad-crc.pptx"),
        rezip(base, folder / "missing-notes.pptx", drop={NOTES_PART}),
        rezip(base, folder / "stored.pptx", stored=True),
    ]


@pytest.fixture(scope="module")
def decks(tmp_path_factory):
    return FIXTURE_DECKS + made_decks(tmp_path_factory.mktemp("decks"))
