#!/usr/bin/env python3
"""The floor a peer written in plain Python would stand on: for each deck
(a folder argument means every .pptx below it) opens the archive with
zipfile, reads the slides' relationship parts in slide number order (slide1,
slide2, ... up to the first gap) and the notes part each one links, into memory. It cleans no
text and writes nothing: the program's run does more than this."""
import os, re, sys, zipfile

NOTES_LINK = re.compile(rb'Type="[^"]*/notesSlide"[^>]*Target="\.\./notesSlides/([^"]+)"'
                        rb'|Target="\.\./notesSlides/([^"]+)"[^>]*Type="[^"]*/notesSlide"')

def read_deck(path):
    with zipfile.ZipFile(path) as deck:
        names, total, n = set(deck.namelist()), 0, 1
        while f"ppt/slides/slide{n}.xml" in names:
            rels = f"ppt/slides/_rels/slide{n}.xml.rels"
            link = NOTES_LINK.search(deck.read(rels)) if rels in names else None
            if link and (notes := "ppt/notesSlides/" + (link[1] or link[2]).decode()) in names:
                total += len(deck.read(notes))
            n += 1
    return total

def decks(args):
    for arg in args:
        if not os.path.isdir(arg): yield arg; continue
        for folder, _, files in sorted(os.walk(arg)):
            yield from (os.path.join(folder, f) for f in sorted(files) if f.endswith(".pptx"))

print(sum(read_deck(d) for d in decks(sys.argv[1:])), "bytes of notes parts read")
