#!/usr/bin/python3
"""Reads the notes of many decks on a Dask cluster and prints them as JSON
Lines, one object per slide, as ``orvindalmquessa -c --format=jsonl`` does.

    dask_notes.py talks/*.pptx                         # a local cluster of worker processes
    dask_notes.py --scheduler tcp://host:8786 a.pptx   # a running cluster
    dask_notes.py --bytes --scheduler tcp://host:8786 a.pptx

Each worker needs only the orvindalmquessa package. With ``--bytes`` the
decks' bytes are sent to the workers, which then need no shared file
system; otherwise each worker opens the paths itself.
"""

import argparse
import json
import sys

import distributed

import orvindalmquessa


def deck_records(deck, name):
    """One deck's slides as the command's JSON objects; runs on a worker."""
    return [
        {"deck": name, "slide": s.number, "slide_id": s.slide_id, "title": s.title, "section": s.section,
         "hidden": s.hidden, "notes": s.notes}
        for s in orvindalmquessa.read(deck).slides
    ]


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
    with client:
        if args.bytes:
            sources = []
            for deck in args.decks:
                with open(deck, "rb") as f:
                    sources.append(f.read())
        else:
            sources = args.decks
        futures = client.map(deck_records, sources, args.decks, pure=False)
        failed = 0
        for future, deck in zip(futures, args.decks):
            try:
                records = future.result()
            except (OSError, orvindalmquessa.Error) as error:
                print(f"{sys.argv[0]}: {deck}: {error}", file=sys.stderr)
                failed += 1
                continue
            for record in records:
                sys.stdout.write(json.dumps(record, ensure_ascii=False, separators=(",", ":")) + "\n")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
