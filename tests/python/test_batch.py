"""What data people reach for: a deck as a sequence with its path, the
package's namespace, read_many over a batch, and ``python -m
orvindalmquessa`` against the command's JSON Lines."""

import ast
import io
import itertools
import os
import pathlib
import subprocess
import sys
import threading
import warnings

import pytest

import orvindalmquessa
from conftest import FIXTURE_DECKS, FIXTURES, command_path

DECK = FIXTURES / "sections-hidden.pptx"


class BytesPath:
    def __init__(self, path):
        self.path = os.fsencode(path)

    def __fspath__(self):
        return self.path


def test_a_deck_is_the_sequence_of_its_slides_and_keeps_its_path():
    data = DECK.read_bytes()
    named = open(DECK, "rb")
    unnamed = open(os.open(DECK, os.O_RDONLY), "rb")
    cases = [
        (str(DECK), str(DECK)),
        (DECK, str(DECK)),
        (BytesPath(DECK), str(DECK)),
        (named, str(DECK)),
        (unnamed, None),
        (io.BytesIO(data), None),
        (data, None),
        (memoryview(data), None),
    ]
    for source, path in cases:
        with warnings.catch_warnings():
            warnings.simplefilter("ignore")
            deck = orvindalmquessa.read(source)
        assert deck.path == path, source
    named.close()
    unnamed.close()
    slides = deck.slides
    assert len(deck) == len(slides) == 4
    assert list(deck) == slides
    assert (deck[0], deck[-1], deck[1:3]) == (slides[0], slides[3], slides[1:3])
    assert isinstance(deck[1:3], list)
    with pytest.raises(IndexError):
        deck[4]
    # Equal wherever it was read from: the path is where, not what.
    assert orvindalmquessa.read(data) == orvindalmquessa.read(DECK)


def test_the_namespace_holds_the_public_names_alone():
    public = {name for name in dir(orvindalmquessa) if not name.startswith("_")}
    assert public == set(orvindalmquessa.__all__) - {"__version__"}
    for name in ("os", "warnings", "List", "Optional", "dataclasses", "annotations", "typing"):
        assert not hasattr(orvindalmquessa, name), name
    namespace = {}
    exec("from orvindalmquessa import *", namespace)
    assert set(namespace) - {"__builtins__"} == set(orvindalmquessa.__all__)
    # The stubs declare what the package has.
    stubs = ast.parse((pathlib.Path(orvindalmquessa.__file__).parent / "__init__.pyi").read_text())
    declared = {node.name for node in stubs.body if isinstance(node, (ast.ClassDef, ast.FunctionDef))}
    declared |= {t.id for node in stubs.body if isinstance(node, (ast.Assign, ast.AnnAssign))
                 for t in (node.targets if isinstance(node, ast.Assign) else [node.target])}
    assert declared >= set(orvindalmquessa.__all__)


def outcome(result):
    if isinstance(result, orvindalmquessa.Deck):
        return result
    return type(result), str(result)


def read_alone(source):
    try:
        return outcome(orvindalmquessa.read(source))
    except (OSError, orvindalmquessa.Error) as failure:
        return outcome(failure)


@pytest.mark.parametrize("workers", [None, 1, 3])
def test_read_many_hands_over_each_source_in_order_with_its_deck_or_failure(decks, tmp_path, workers):
    sources = [*decks, str(tmp_path / "missing.pptx"), b"not a deck", tmp_path, *reversed(decks)]
    with warnings.catch_warnings(record=True) as told:
        warnings.simplefilter("always")
        got = list(orvindalmquessa.read_many(iter(sources), workers=workers))
    assert [source for source, _ in got] == sources
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        assert [outcome(result) for _, result in got] == [read_alone(s) for s in sources]
    # Each deck's problems as warnings, in the order of the decks, issued
    # where the batch is consumed.
    problems = [p for _, result in got if isinstance(result, orvindalmquessa.Deck) for p in result.problems]
    shown = [f"{'<bytes>' if p.deck is None else p.deck}: {p.message}" for p in problems]
    assert problems and [str(w.message) for w in told] == shown
    assert {w.filename for w in told} == {__file__}


def test_read_many_reads_ahead_only_a_little_and_stops_when_closed():
    taken = []

    def endless():
        for n in itertools.count():
            taken.append(n)
            yield DECK

    batch = orvindalmquessa.read_many(endless(), workers=2, skip_hidden=True)
    for _, deck in itertools.islice(batch, 3):
        assert len(deck) == 3  # the hidden slide left out
    assert len(taken) <= 3 + 2 * 2
    batch.close()
    assert not [t for t in threading.enumerate() if t.name.startswith("orvindalmquessa")]


def test_read_many_raises_what_is_no_deck_failure():
    with pytest.raises(TypeError):
        list(orvindalmquessa.read_many([DECK, 42]))
    with pytest.raises(ValueError):
        list(orvindalmquessa.read_many([DECK], workers=0))


def run_both(decks, *switches):
    names = [str(d) for d in decks]
    command = subprocess.run([command_path(), "-c", "--format=jsonl", *switches, "--", *names],
                             capture_output=True)
    module = subprocess.run([sys.executable, "-m", "orvindalmquessa", *switches, *names],
                            capture_output=True)
    return command, module


@pytest.mark.parametrize("switches", [[], ["--skip-hidden"]])
def test_the_module_as_a_program_writes_the_commands_json_lines(decks, tmp_path, switches):
    bad = tmp_path / "text.pptx"
    bad.write_bytes(b"not a deck at all")
    runs = {
        "fixtures": (FIXTURE_DECKS, 0),
        "problems": (decks, 2),
        "failures": ([decks[-1], tmp_path / "missing.pptx", bad, *decks], 1),
    }
    for name, (batch, status) in runs.items():
        command, module = run_both(batch, *switches)
        assert (module.returncode, command.returncode) == (status, status), (name, module.stderr)
        assert module.stdout == command.stdout, name
        assert module.stderr.decode().splitlines() == command.stderr.decode().splitlines(), name


def test_the_module_as_a_program_refuses_a_command_line_without_decks():
    run = subprocess.run([sys.executable, "-m", "orvindalmquessa"], capture_output=True, text=True)
    assert run.returncode == 2 and "DECK" in run.stderr and not run.stdout
