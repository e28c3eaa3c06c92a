"""``python3 -m orvindalmquessa [--skip-hidden] DECK...``: the decks' slides
as the command's ``--format=jsonl -c`` writes them, one JSON object per
line, read on threads through ``read_many``.

A deck that fails is named on standard error with its reason, as are the
problems of a deck that still gave notes; the exit status is the
command's: 0 when every deck was read, 1 when one failed, 2 when none
failed but one had problems (or the command line was wrong).
"""

import argparse
import dataclasses
import json
import os
import re
import sys
import warnings

import orvindalmquessa

_PROGRAM = "orvindalmquessa"
_CONTROLS = re.compile(r"[\x00-\x1f\x7f]")
_NAMED = {"\n": "\\n", "\t": "\\t", "\r": "\\r"}


def _shown(name):
    """A deck's name as the command shows it on a line: control characters
    escaped, bytes that are no UTF-8 as U+FFFD."""
    name = os.fsencode(name).decode("utf-8", "replace")
    return _CONTROLS.sub(lambda m: _NAMED.get(m[0], f"\\x{ord(m[0]):02x}"), name)


def records(deck, name):
    """The command's JSON objects of one deck: ``deck`` and ``slide`` first,
    then the slide's other fields in their order."""
    for slide in deck:
        fields = dataclasses.asdict(slide)
        yield {"deck": name, "slide": fields.pop("number"), **fields}


def _failure_text(failure):
    if isinstance(failure, orvindalmquessa.Error):
        return failure.reason
    return failure.strerror or str(failure)


def main(argv=None):
    parser = argparse.ArgumentParser(
        prog="python3 -m orvindalmquessa",
        description="Prints the speaker notes of .pptx decks as JSON Lines, "
        "as orvindalmquessa --format=jsonl -c does.",
    )
    parser.add_argument("--skip-hidden", action="store_true", help="leave hidden slides out")
    parser.add_argument("decks", nargs="+", metavar="DECK")
    args = parser.parse_args(argv)

    # JSON Lines are UTF-8 whatever the locale, as the command's.
    out = sys.stdout.buffer
    status = 0
    # The problems are told below as the command tells them, not as warnings.
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", orvindalmquessa.OrvindalmquessaWarning)
        for name, deck in orvindalmquessa.read_many(args.decks, skip_hidden=args.skip_hidden):
            if isinstance(deck, Exception):
                print(f"{_PROGRAM}: {_shown(name)}: {_failure_text(deck)}", file=sys.stderr)
                status = 1
                continue
            shown_deck = os.fsencode(name).decode("utf-8", "replace")
            for record in records(deck, shown_deck):
                line = json.dumps(record, ensure_ascii=False, separators=(",", ":")) + "\n"
                out.write(line.encode("utf-8"))
            out.flush()
            for problem in deck.problems:
                print(f"{_PROGRAM}: {_shown(name)}: {problem.message}", file=sys.stderr)
            if deck.problems and status == 0:
                status = 2
    return status


if __name__ == "__main__":
    # A reader that closes the pipe early (| head) ends the run quietly.
    try:
        sys.exit(main())
    except BrokenPipeError:
        devnull = os.open(os.devnull, os.O_WRONLY)
        os.dup2(devnull, sys.stdout.fileno())
        sys.exit(1)
