"""The Dask example over the fixture decks, on a local cluster of two worker
processes, gives the command's JSON Lines."""

import json
import pathlib
import subprocess
import sys

import pytest

from conftest import FIXTURE_DECKS, command_path

EXAMPLE = pathlib.Path(__file__).resolve().parents[2] / "python" / "examples" / "dask_notes.py"


@pytest.mark.parametrize("switches", [[], ["--bytes"]])
def test_a_local_cluster_gives_the_commands_json_lines(switches):
    pytest.importorskip("distributed")
    decks = [str(deck) for deck in FIXTURE_DECKS]
    expected = subprocess.run([command_path(), "-c", "--format=jsonl", "--", *decks],
                              capture_output=True, check=True).stdout.decode()
    run = subprocess.run([sys.executable, str(EXAMPLE), "--workers", "2", *switches, *decks],
                         capture_output=True, timeout=300)
    assert run.returncode == 0, run.stderr.decode()
    got = [json.loads(line) for line in run.stdout.decode().splitlines()]
    assert got == [json.loads(line) for line in expected.splitlines()]
