"""The package against the command: the same records, the same text, the
same failures, from every kind of source."""

import concurrent.futures
import dataclasses
import errno
import io
import json
import os
import pathlib
import pickle
import subprocess
import sys
import warnings
import zipfile

import pytest

import orvindalmquessa
from conftest import (FIXTURES, NOTES_PART, as_dicts, command_path, command_records, compound_file,
                      rezip)

SOURCES = {
    "str": str,
    "pathlike": pathlib.Path,
    "bytes": lambda p: pathlib.Path(p).read_bytes(),
    "bytearray": lambda p: bytearray(pathlib.Path(p).read_bytes()),
    "memoryview": lambda p: memoryview(pathlib.Path(p).read_bytes()),
    "file": lambda p: open(p, "rb"),
    "bytesio": lambda p: io.BytesIO(pathlib.Path(p).read_bytes()),
}


@pytest.mark.parametrize("kind", SOURCES)
@pytest.mark.parametrize("skip_hidden", [False, True])
def test_records_equal_the_commands_json_lines(decks, kind, skip_hidden):
    for deck in decks:
        expected, problems = command_records(deck, *(["--skip-hidden"] if skip_hidden else []))
        source = SOURCES[kind](deck)
        with warnings.catch_warnings(record=True) as caught:
            warnings.simplefilter("always")
            got = orvindalmquessa.read(source, skip_hidden=skip_hidden)
        if hasattr(source, "close"):
            source.close()
        assert as_dicts(got) == expected, deck
        assert [p.message for p in got.problems] == problems, deck
        named = kind in ("str", "pathlike", "file")
        assert {p.deck for p in got.problems} <= {str(deck) if named else None}
        shown = str(deck) if named else "<bytes>"
        warned = [str(w.message) for w in caught if w.category is orvindalmquessa.OrvindalmquessaWarning]
        assert warned == [f"{shown}: {p}" for p in problems]


def test_a_damaged_notes_part_is_a_problem_and_a_warning(decks):
    bad = next(d for d in decks if d.name == "bad-crc.pptx")
    with pytest.warns(orvindalmquessa.OrvindalmquessaWarning, match=NOTES_PART):
        deck = orvindalmquessa.read(bad)
    assert deck.problems[0].kind == "archive_report" and NOTES_PART in deck.problems[0].message
    assert deck.problems[1] == orvindalmquessa.Problem(
        "notes_part_missing", str(bad), NOTES_PART, 1, f"linked notes part missing or unreadable: {NOTES_PART}"
    )
    assert deck.slides[0].notes is None and deck.slides[1].notes


def test_a_missing_notes_part_is_a_problem_and_a_warning(decks):
    missing = next(d for d in decks if d.name == "missing-notes.pptx")
    with pytest.warns(orvindalmquessa.OrvindalmquessaWarning, match=NOTES_PART):
        deck = orvindalmquessa.read(missing)
    assert deck.problems == [
        orvindalmquessa.Problem(
            "notes_part_missing", str(missing), NOTES_PART, 1, f"linked notes part missing or unreadable: {NOTES_PART}"
        )
    ]
    assert deck.slides[0].notes is None


@pytest.mark.parametrize("kind", ["str", "bytes", "file"])
def test_text_is_the_commands_notes_file(decks, kind):
    for deck in decks:
        run = subprocess.run([command_path(), "-c", "--", str(deck)], capture_output=True)
        source = SOURCES[kind](deck)
        with warnings.catch_warnings():
            warnings.simplefilter("ignore")
            got = orvindalmquessa.text(source)
        assert got == run.stdout.decode(), deck


FAILURES = [
    # name, content, exception, the command's reason
    ("empty.pptx", b"", orvindalmquessa.NotADeckError, "empty file"),
    ("text.pptx", b"not a deck at all", orvindalmquessa.NotADeckError, "not a ZIP archive, or truncated"),
    ("encrypted.pptx", compound_file("EncryptionInfo", "EncryptedPackage"), orvindalmquessa.EncryptedDeckError, None),
    ("legacy.pptx", compound_file("PowerPoint Document"), orvindalmquessa.LegacyPowerPointError, None),
    ("other.pptx", compound_file("WordDocument"), orvindalmquessa.NotADeckError, None),
    ("truncated.pptx", None, orvindalmquessa.NotADeckError, None),
    ("damaged.pptx", None, orvindalmquessa.DamagedArchiveError, None),
    ("no-slides.pptx", None, orvindalmquessa.NotADeckError, None),
]


def failing_deck(folder, name, content):
    if content is not None:
        path = folder / name
        path.write_bytes(content)
        return path
    base = (FIXTURES / "sections-hidden.pptx").read_bytes()
    if name == "truncated.pptx":
        content = base[: len(base) // 2]
    elif name == "damaged.pptx":
        # The end record's directory offset points past the file.
        end = base.rindex(b"PK\x05\x06")
        content = base[: end + 16] + (len(base) * 2).to_bytes(4, "little") + base[end + 20:]
    else:
        with zipfile.ZipFile(FIXTURES / "sections-hidden.pptx") as archive:
            slides = {n for n in archive.namelist() if n.startswith("ppt/slides/")}
        return rezip(FIXTURES / "sections-hidden.pptx", folder / name, drop=slides)
    path = folder / name
    path.write_bytes(content)
    return path


@pytest.mark.parametrize("name,content,kind,reason", FAILURES, ids=[f[0] for f in FAILURES])
def test_a_file_that_is_no_deck_raises_its_kind_with_the_commands_reason(tmp_path, name, content, kind, reason):
    path = failing_deck(tmp_path, name, content)
    run = subprocess.run([command_path(), "-c", "--", str(path)], capture_output=True)
    assert run.returncode == 1
    told = run.stderr.decode().strip().removeprefix(f"orvindalmquessa: {path}: ")
    if reason is not None:
        assert told == reason
    for source in (path, path.read_bytes()):
        for call in (orvindalmquessa.read, orvindalmquessa.text):
            with pytest.raises(kind) as raised:
                call(source)
            assert type(raised.value) is kind
            assert isinstance(raised.value, ValueError)
            assert raised.value.reason == told
            again = pickle.loads(pickle.dumps(raised.value))
            assert (type(again), again.reason, again.filename, str(again)) == \
                (kind, told, raised.value.filename, str(raised.value))


def test_the_exceptions_are_the_packages_own_classes_as_users_make_them():
    o = orvindalmquessa
    for kind in (o.Error, o.NotADeckError, o.EncryptedDeckError, o.LegacyPowerPointError, o.DamagedArchiveError):
        assert issubclass(kind, o.Error) and issubclass(kind, ValueError)
        assert (kind.__module__, kind.__qualname__) == ("orvindalmquessa", kind.__name__)
        for made, shown in ((kind("why"), "why"), (kind("why", "talk.pptx"), "talk.pptx: why"),
                            (kind(reason="why", filename="t"), "t: why")):
            assert (str(made), made.reason) == (shown, "why")
            again = pickle.loads(pickle.dumps(made))
            assert (type(again), again.reason, again.filename, str(again)) == (kind, "why", made.filename, shown)


def test_a_failure_names_the_file_object_by_its_name(tmp_path):
    path = tmp_path / "text.pptx"
    path.write_bytes(b"not a deck at all")
    opened = [(open(path, "rb"), str(path)), (open(os.open(path, os.O_RDONLY), "rb"), None),
              (io.BytesIO(path.read_bytes()), None)]
    for source, name in opened:
        with source, pytest.raises(orvindalmquessa.NotADeckError) as raised:
            orvindalmquessa.read(source)
        assert raised.value.filename == name
        assert str(raised.value) == (raised.value.reason if name is None else f"{name}: {raised.value.reason}")


def test_files_that_cannot_be_read_raise_oserror_with_errno(tmp_path):
    cases = [(tmp_path / "missing.pptx", FileNotFoundError, errno.ENOENT), (tmp_path, IsADirectoryError, errno.EISDIR)]
    locked = tmp_path / "locked.pptx"
    locked.write_bytes((FIXTURES / "sections-hidden.pptx").read_bytes())
    locked.chmod(0)
    if not os.access(locked, os.R_OK):  # root reads it all the same
        cases.append((locked, PermissionError, errno.EACCES))
    for path, kind, number in cases:
        for call in (orvindalmquessa.read, orvindalmquessa.text):
            with pytest.raises(kind) as raised:
                call(path)
            assert raised.value.errno == number
            assert raised.value.filename == str(path)


def test_other_sources_are_refused(tmp_path):
    with pytest.raises(TypeError):
        orvindalmquessa.read(42)
    with pytest.raises(TypeError):
        orvindalmquessa.read(io.StringIO("text"))
    with pytest.raises(BufferError):
        orvindalmquessa.read(memoryview(b"abcdefgh")[::2])


def test_threads_give_the_records_of_one_thread(decks):
    work = [deck for deck in decks if deck.name != "bad-crc.pptx"] * 4
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        alone = [orvindalmquessa.read(deck) for deck in work]
        with concurrent.futures.ThreadPoolExecutor(4) as pool:
            together = list(pool.map(orvindalmquessa.read, work))
            from_bytes = list(pool.map(lambda d: orvindalmquessa.read(d.read_bytes()), work))
    assert together == alone
    # The same records; the problems name no deck.
    assert [d.slides for d in from_bytes] == [d.slides for d in alone]
    assert [[dataclasses.replace(p, deck=None) for p in d.problems] for d in alone] == [
        d.problems for d in from_bytes
    ]


def test_the_package_describes_itself():
    version = subprocess.run([command_path(), "--version"], capture_output=True, text=True).stdout
    assert orvindalmquessa.__version__ in version.split()
    assert isinstance(orvindalmquessa.__version__, str) and orvindalmquessa.__version__
    package = pathlib.Path(orvindalmquessa.__file__).parent
    assert (package / "py.typed").exists() and (package / "__init__.pyi").exists()
    for name in orvindalmquessa.__all__:
        if name != "__version__":
            assert getattr(orvindalmquessa, name).__doc__, name


def available(name):
    listed = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.split()
    return name.lower().replace("-", "") in (l.lower().replace("-", "") for l in listed)


def latin1_locale(folder):
    """A Latin-1 locale made with localedef, for LOCPATH; None where none can be made."""
    folder.mkdir(parents=True, exist_ok=True)
    made = folder / "en_US.ISO-8859-1"
    try:
        subprocess.run(["localedef", "-c", "-i", "en_US", "-f", "ISO-8859-1", str(made)], capture_output=True)
    except FileNotFoundError:
        return None
    return folder if (made / "LC_CTYPE").exists() else None


# What the package says and gives, in an interpreter started under a locale
# as a user's would be, which sets it as a program may: every exception's
# text, every problem, the text format, for failing decks, decks with
# problems and the fixtures.
SAYS = """if True:
    import json, locale, sys, warnings, orvindalmquessa as o
    locale.setlocale(locale.LC_ALL, "")
    failing, fine, out = json.loads(sys.argv[1])
    said = []
    for path in failing:
        try:
            o.read(path)
        except (OSError, o.Error) as e:
            said.append([type(e).__name__, str(e), e.reason if isinstance(e, o.Error) else e.strerror])
    for path in fine:
        with warnings.catch_warnings(record=True) as told:
            warnings.simplefilter("always")
            deck = o.read(path)
            text = o.text(path)
        said.append([[p.message for p in deck.problems], [str(w.message) for w in told], text])
    json.dump(said, open(out, "w"))
"""


def says(out, decks, locale, **env):
    env = {**os.environ, "LC_ALL": locale, "LANG": locale, "LC_MESSAGES": locale, "LANGUAGE": "", **env}
    subprocess.run([sys.executable, "-c", SAYS, json.dumps([*decks, str(out)])], env=env, check=True)
    return json.loads(out.read_text())


@pytest.fixture(scope="module")
def said_in_english(tmp_path_factory, decks):
    """The decks for each locale, and what the package says of them under C.UTF-8."""
    folder = tmp_path_factory.mktemp("english")
    failing = [failing_deck(folder, name, content) for name, content, _, _ in FAILURES]
    failing.append(folder / "missing.pptx")
    work = [[str(d) for d in failing], [str(d) for d in decks]]
    said = says(folder / "said.json", work, "C.UTF-8")
    reasons = [reason for _, _, reason in said[:len(failing)]]
    assert reasons[:2] == ["empty file", "not a ZIP archive, or truncated"]
    assert reasons[-1] == "No such file or directory"
    assert any("日本語" in text for _, _, text in said[len(failing):])
    return work, said


@pytest.mark.parametrize("locale", ["C", "ja_JP.UTF-8", "en_US.ISO-8859-1"])
def test_texts_are_english_and_whole_under_any_locale(tmp_path, said_in_english, locale):
    env = {}
    if locale == "en_US.ISO-8859-1":
        made = latin1_locale(tmp_path / "locales")
        if made is None:
            pytest.skip("no Latin-1 locale can be made here")
        env["LOCPATH"] = str(made)
    elif locale != "C" and not available(locale):
        pytest.skip(f"no {locale} locale here")
    work, english = said_in_english
    assert says(tmp_path / "said.json", work, locale, **env) == english


def test_threads_under_a_latin1_locale_give_the_utf8_text_and_leave_the_locale_alone(tmp_path, decks):
    # The package never reads the host's locale: under a Latin-1 one, on
    # four threads at once, it gives what the command gives under UTF-8,
    # with nothing replaced, and the host's locale stays as it was.
    locales = latin1_locale(tmp_path / "locales")
    if locales is None:
        pytest.skip("no Latin-1 locale can be made here")
    env = {**os.environ, "LC_ALL": "en_US.ISO-8859-1", "LOCPATH": str(locales), "LANG": "", "LC_MESSAGES": ""}
    work = [str(deck) for deck in decks] * 4
    out = tmp_path / "out.json"
    script = f"""if True:
        import concurrent.futures, dataclasses, json, locale, warnings, orvindalmquessa as o
        work = {work!r}
        before = locale.setlocale(locale.LC_ALL)
        def both(path):
            deck = o.read(path)
            return ([dataclasses.asdict(s) for s in deck.slides], [dataclasses.asdict(p) for p in deck.problems],
                    o.text(path))
        warnings.simplefilter("ignore")
        alone = [both(path) for path in work]
        with concurrent.futures.ThreadPoolExecutor(4) as pool:
            together = list(pool.map(both, work))
        with warnings.catch_warnings(record=True) as told:
            warnings.simplefilter("always")
            o.text(work[0])
        json.dump([alone, together, [str(w.message) for w in told], before,
                   locale.setlocale(locale.LC_ALL)], open({str(out)!r}, "w"))
    """
    subprocess.run([sys.executable, "-c", script], env=env, check=True)
    alone, together, told, before, after = json.loads(out.read_text())
    assert together == alone
    assert "ISO-8859-1" in before and after == before
    utf8 = {**env, "LC_ALL": "C.UTF-8"}
    for deck, (_, _, text) in zip(decks, alone):
        run = subprocess.run([command_path(), "-c", "--", str(deck)], env=utf8, capture_output=True)
        assert text == run.stdout.decode("utf-8"), deck
    run = subprocess.run([command_path(), "-c", "--", str(decks[0])], env=utf8, capture_output=True)
    prefix = f"orvindalmquessa: {decks[0]}: "
    assert told == [l.removeprefix(prefix) for l in run.stderr.decode("utf-8").splitlines()]
    # The command under the Latin-1 locale does replace what it lacks.
    run = subprocess.run([command_path(), "-c", "--", str(decks[0])], env=env, capture_output=True)
    assert "?" in run.stdout.decode("latin-1") and "?" not in alone[0][2]
