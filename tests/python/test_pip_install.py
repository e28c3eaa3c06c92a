"""`pip install --no-build-isolation .` from the source tree into a fresh
virtual environment of Debian's python3 gives a package that reads decks."""

import json
import os
import pathlib
import subprocess
import sys

import pytest

from conftest import FIXTURES, command_records


@pytest.mark.skipif(not os.environ.get("ORV_PIP_INSTALL_TEST"),
                    reason="builds the whole package once more: the Release suite's own test")
def test_pip_installs_the_package_into_a_virtual_environment(tmp_path):
    source = pathlib.Path(__file__).resolve().parents[2]
    venv = tmp_path / "v"
    subprocess.run([sys.executable, "-m", "venv", str(venv)], check=True)
    python = venv / "bin" / "python3"
    env = {k: v for k, v in os.environ.items() if k not in ("PYTHONPATH", "LD_PRELOAD")}
    subprocess.run([str(python), "-m", "pip", "install", "--no-build-isolation", "--no-index", "-q",
                    str(source)], check=True, env=env, cwd=tmp_path, timeout=1200)
    deck = FIXTURES / "sections-hidden.pptx"
    script = ("import json, orvindalmquessa as o; d = o.read(%r); "
              "print(o.__file__); print(json.dumps([[s.number, s.title, s.section, s.hidden, s.notes] "
              "for s in d.slides]))" % str(deck))
    run = subprocess.run([str(python), "-c", script], capture_output=True, text=True, env=env,
                         cwd=tmp_path, check=True)
    where, records = run.stdout.splitlines()
    assert where.startswith(str(venv))
    expected, _ = command_records(deck)
    assert [dict(zip(["slide", "title", "section", "hidden", "notes"], r)) for r in json.loads(records)] \
        == expected
