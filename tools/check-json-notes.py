#!/usr/bin/python3
"""Checks that the command's JSON notes of each deck named are the text of
its notes placeholder's paragraphs, read here with the standard library's
XML parser: the slide's notes relationship followed, the part parsed whole.
Usage: check-json-notes.py PROGRAM DECK... (exit 1 on the first difference)."""
import json
import posixpath
import re
import subprocess
import sys
import urllib.parse
import xml.etree.ElementTree as ET
import zipfile

P = "{http://schemas.openxmlformats.org/presentationml/2006/main}"
A = "{http://schemas.openxmlformats.org/drawingml/2006/main}"
NOTES_TYPE = re.compile(r"/relationships/notesSlide$")
NO_NOTES = {"sldImg", "hdr", "dt", "ftr", "sldNum"}


def shape_text(shape):
    paragraphs = []
    for body in shape.iter(P + "txBody"):
        for p in body.iter(A + "p"):
            text = ""
            for node in p.iter():
                if node.tag == A + "t":
                    text += node.text or ""
                elif node.tag == A + "br":
                    text += "\n"
            paragraphs.append(text)
    return paragraphs


def placeholder(shape):
    ph = shape.find(f"{P}nvSpPr/{P}nvPr/{P}ph")
    return None if ph is None else ph.get("type", "obj")


def notes_of(part):
    shapes = list(ET.fromstring(part).iter(P + "sp"))
    body = [s for s in shapes if placeholder(s) == "body"]
    paragraphs = []
    for shape in body[:1] or [s for s in shapes if placeholder(s) not in NO_NOTES]:
        paragraphs += shape_text(shape)
    return "\n".join(paragraphs).rstrip("\n")


def expected_notes(deck):
    with zipfile.ZipFile(deck) as z:
        names = set(z.namelist())
        k = 1
        while f"ppt/slides/_rels/slide{k}.xml.rels" in names:
            rels = ET.fromstring(z.read(f"ppt/slides/_rels/slide{k}.xml.rels"))
            notes = ""
            for rel in rels:
                if NOTES_TYPE.search(rel.get("Type", "")) and rel.get("TargetMode") != "External":
                    target = urllib.parse.unquote(rel.get("Target"))
                    name = posixpath.normpath(
                        target[1:] if target.startswith("/") else posixpath.join("ppt/slides", target))
                    notes = notes_of(z.read(name)) if name in names else None
                    break
            yield k, notes
            k += 1


def main(program, decks):
    for deck in decks:
        run = subprocess.run([program, "-c", "--format=jsonl", "--", deck], capture_output=True)
        got = {r["slide"]: r["notes"] for r in map(json.loads, run.stdout.decode().splitlines())}
        for k, notes in expected_notes(deck):
            if got.get(k) != notes:
                print(f"{deck}: slide {k}: {got.get(k)!r} != {notes!r}", file=sys.stderr)
                return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2:]))
