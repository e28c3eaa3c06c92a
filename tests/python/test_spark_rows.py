"""The rows the README's Spark recipe maps decks to, without Spark: the
command's records for a deck, one row naming the failure for a deck that
gives none, every value of its column's type."""

import pathlib
import sys

from conftest import FIXTURE_DECKS, command_records, compound_file

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "python" / "examples"))
import spark_rows  # noqa: E402

NAMES = [name for name, _ in spark_rows.COLUMNS]
TYPES = {"string": str, "integer": int, "boolean": bool}


def rows_of(path, data):
    rows = list(spark_rows.records((path, data)))
    for row in rows:
        assert len(row) == len(NAMES)
        for value, (name, kind) in zip(row, spark_rows.COLUMNS):
            assert value is None or type(value) is TYPES[kind], (name, value)
    return [dict(zip(NAMES, row)) for row in rows]


def test_a_decks_rows_are_the_commands_records():
    for deck in FIXTURE_DECKS:
        expected, _ = command_records(deck)
        got = rows_of(str(deck), deck.read_bytes())
        assert len(got) == len(expected), deck
        for row, record in zip(got, expected):
            # Every column the command has, the rest (error among them) empty.
            assert row == {**dict.fromkeys(NAMES), "deck": str(deck), **record}, deck


def test_a_deck_that_fails_is_one_row_with_its_error():
    cases = [
        ("s3a://talks/empty.pptx", b"", "empty file"),
        ("s3a://talks/notes.pptx", b"not a deck at all", "not a ZIP archive, or truncated"),
        ("s3a://talks/locked.pptx", compound_file("EncryptionInfo", "EncryptedPackage"), None),
    ]
    for path, data, error in cases:
        [row] = rows_of(path, data)
        assert row["error"] and row["error"] == (error or row["error"])
        assert row == {**dict.fromkeys(NAMES), "deck": path, "error": row["error"]}
