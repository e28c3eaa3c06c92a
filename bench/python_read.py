#!/usr/bin/python3
"""Reads every deck below the folders given through the Python package, as a
user's script would: `read` on each path (or on its bytes, with --bytes), in
one thread or in a pool of --threads."""
import argparse, concurrent.futures, os, warnings

import orvindalmquessa

parser = argparse.ArgumentParser()
parser.add_argument("folders", nargs="+")
parser.add_argument("--threads", type=int, default=1)
parser.add_argument("--bytes", action="store_true")
args = parser.parse_args()

decks = [os.path.join(folder, f) for arg in args.folders
         for folder, _, files in sorted(os.walk(arg)) for f in sorted(files) if f.endswith(".pptx")]


def from_bytes(path):
    with open(path, "rb") as f:
        return orvindalmquessa.read(f.read())


read = from_bytes if args.bytes else orvindalmquessa.read
warnings.simplefilter("ignore", orvindalmquessa.OrvindalmquessaWarning)
if args.threads == 1:
    slides = sum(len(read(d).slides) for d in decks)
else:
    with concurrent.futures.ThreadPoolExecutor(args.threads) as pool:
        slides = sum(len(deck.slides) for deck in pool.map(read, decks))
print(slides, "slides of", len(decks), "decks")
