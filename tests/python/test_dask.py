"""The Dask example as the README runs it (the script itself, through its
``#!/usr/bin/env python3``), over the fixture decks on a local cluster of
two worker processes: the command's JSON Lines, and a deck that fails named
once with its reason."""

import json
import os
import pathlib
import subprocess
import sys

import pytest

from conftest import FIXTURE_DECKS, command_path

EXAMPLE = pathlib.Path(__file__).resolve().parents[2] / "python" / "examples" / "dask_notes.py"


@pytest.mark.parametrize("switches", [[], ["--bytes"]])
def test_a_local_cluster_gives_the_commands_json_lines(tmp_path, switches):
    pytest.importorskip("distributed")
    decks = [str(deck) for deck in FIXTURE_DECKS]
    expected = subprocess.run([command_path(), "-c", "--format=jsonl", "--", *decks],
                              capture_output=True, check=True).stdout.decode()
    bad = tmp_path / "text.pptx"
    bad.write_bytes(b"not a deck at all")
    # python3 on the PATH is the one under test, as in a virtual environment.
    env = {**os.environ, "PATH": os.path.dirname(sys.executable) + os.pathsep + os.environ["PATH"]}
    run = subprocess.run([str(EXAMPLE), "--workers", "2", *switches, *decks, str(bad)],
                         capture_output=True, timeout=300, env=env)
    assert run.returncode == 1, run.stderr.decode()
    got = [json.loads(line) for line in run.stdout.decode().splitlines()]
    assert got == [json.loads(line) for line in expected.splitlines()]
    failures = [l for l in run.stderr.decode().splitlines() if str(bad) in l]
    assert failures == [f"dask_notes.py: {bad}: not a ZIP archive, or truncated"]
