"""The package installed as its users install it, each install known to
importlib.metadata with the package's own version and reading a deck as the
command does: pip's editable install and its plain one into a fresh
virtual environment of Debian's python3, from the source tree, and the
CMake install of the build under test."""

import json
import os
import pathlib
import subprocess
import sys

import pytest

from conftest import FIXTURES, command_records

SOURCE = pathlib.Path(__file__).resolve().parents[2]
DECK = FIXTURES / "sections-hidden.pptx"

pytestmark = pytest.mark.skipif(
    not os.environ.get("ORV_PIP_INSTALL_TEST"),
    reason="builds the package once more: the Release suite's own test")

# Run by the installed package, from a folder away from the sources.
PROBE = """if True:
    import dataclasses, importlib.metadata, json, sys, orvindalmquessa as o
    deck = o.read(sys.argv[1])
    json.dump({"file": o.__file__, "version": o.__version__,
               "metadata": importlib.metadata.version("orvindalmquessa"),
               "slides": [dataclasses.asdict(s) for s in deck]}, sys.stdout)
"""


def probe(python, env, cwd):
    run = subprocess.run([str(python), "-c", PROBE, str(DECK)], capture_output=True, text=True,
                         env=env, cwd=cwd)
    assert run.returncode == 0, run.stderr
    found = json.loads(run.stdout)
    assert found["metadata"] == found["version"] != ""
    expected, _ = command_records(DECK)
    assert [{"slide": s.pop("number"), **s} for s in found["slides"]] == expected
    return pathlib.Path(found["file"])


def clean_env():
    return {k: v for k, v in os.environ.items() if k not in ("PYTHONPATH", "LD_PRELOAD")}


def test_pip_installs_editable_then_plain_into_a_virtual_environment(tmp_path):
    venv = tmp_path / "v"
    subprocess.run([sys.executable, "-m", "venv", str(venv)], check=True)
    python = venv / "bin" / "python3"
    env = clean_env()
    pip = [str(python), "-m", "pip", "install", "--no-build-isolation", "--no-index", "-q"]

    subprocess.run([*pip, "-e", str(SOURCE)], check=True, env=env, cwd=tmp_path, timeout=1200)
    assert probe(python, env, tmp_path) == SOURCE / "python" / "orvindalmquessa" / "__init__.py"

    subprocess.run([*pip, str(SOURCE)], check=True, env=env, cwd=tmp_path, timeout=1200)
    where = probe(python, env, tmp_path)
    assert where.is_relative_to(venv) and (where.parent / "__main__.py").exists()


def test_cmake_install_leaves_the_package_with_its_metadata(tmp_path):
    build = os.environ.get("ORV_BUILD_DIR")
    if not build:
        pytest.skip("ORV_BUILD_DIR names no build")
    subprocess.run(["cmake", "--install", build, "--component", "python", "--prefix", str(tmp_path)],
                   check=True, capture_output=True)
    [site] = tmp_path.glob("lib/python3*/dist-packages")
    env = {**clean_env(), "PYTHONPATH": str(site)}
    assert probe(sys.executable, env, tmp_path).is_relative_to(site)
    [info] = site.glob("orvindalmquessa-*.dist-info")
    record = [line.split(",")[0] for line in (info / "RECORD").read_text().splitlines()]
    assert sorted(record) == sorted(str(p.relative_to(site)) for p in site.rglob("*")
                                    if p.is_file() and "__pycache__" not in p.parts)
