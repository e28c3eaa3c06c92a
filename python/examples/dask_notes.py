#!/usr/bin/env python3
"""Reads the notes of many decks on a Dask cluster and prints them as JSON
Lines, one object per slide, as ``orvindalmquessa -c --format=jsonl`` does.

    dask_notes.py talks/*.pptx                         # a local cluster of worker processes
    dask_notes.py --scheduler tcp://host:8786 a.pptx   # a running cluster
    dask_notes.py --bytes --scheduler tcp://host:8786 a.pptx

Each worker needs only the orvindalmquessa package. With ``--bytes`` the
decks' bytes are sent to the workers, which then need no shared file
system; otherwise each worker opens the paths itself. A deck that fails is
named on standard error with its reason, and the run ends with status 1.

Run it with a Python that has both the package and Dask: a virtual
environment made with ``--system-site-packages`` sees Debian's python3-dask
and python3-distributed.
"""

import argparse
import dataclasses
import json
import os
import pathlib
import sys

import distributed

import orvindalmquessa


def deck_records(deck, name):
    """One deck's slides as the command's JSON objects (``deck`` and
    ``slide`` first, then the slide's other fields), or why it failed;
    runs on a worker, which hands a failure back as a value (raised, the
    worker would log it once more)."""
    try:
        slides = orvindalmquessa.read(deck)
    except (OSError, orvindalmquessa.Error) as error:
        return None, reason(error)
    records = []
    for slide in slides:
        fields = dataclasses.asdict(slide)
        records.append({"deck": name, "slide": fields.pop("number"), **fields})
    return records, None


def reason(error):
    """Why a deck failed, without its name (the exception's text has it)."""
    return error.reason if isinstance(error, orvindalmquessa.Error) else error.strerror or str(error)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("decks", nargs="+", metavar="DECK")
    parser.add_argument("--scheduler", metavar="ADDRESS",
                        help="a running scheduler; without it a local cluster is started")
    parser.add_argument("--workers", type=int, default=2,
                        help="worker processes of the local cluster (default 2)")
    parser.add_argument("--bytes", action="store_true",
                        help="send the decks' bytes to the workers instead of their paths")
    args = parser.parse_args(argv)

    if args.scheduler:
        client = distributed.Client(args.scheduler)
    else:
        cluster = distributed.LocalCluster(n_workers=args.workers, threads_per_worker=1,
                                           processes=True, dashboard_address=None)
        client = distributed.Client(cluster)
    failed = 0

    def tell(deck, why):
        nonlocal failed
        print(f"{os.path.basename(sys.argv[0])}: {deck}: {why}", file=sys.stderr)
        failed += 1

    with client:
        decks, sources = [], []
        for deck in args.decks:
            try:
                sources.append(pathlib.Path(deck).read_bytes() if args.bytes else deck)
            except OSError as error:
                tell(deck, reason(error))
                continue
            decks.append(deck)
        futures = client.map(deck_records, sources, decks, pure=False)
        for future, deck in zip(futures, decks):
            records, why = future.result()
            if why is not None:
                tell(deck, why)
                continue
            for record in records:
                sys.stdout.write(json.dumps(record, ensure_ascii=False, separators=(",", ":")) + "\n")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
