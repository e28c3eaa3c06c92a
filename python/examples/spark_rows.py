"""The rows of the notes for a Spark job, one per slide and one per deck
that failed, so that one encrypted or broken deck does not end the job.

The function Spark maps over ``binaryFiles`` (a ``(path, bytes)`` pair per
deck), with the columns it fills; the README's Spark recipe builds its
schema from ``COLUMNS``. Spark itself is not needed to run ``records``.
"""

import dataclasses

import orvindalmquessa

# Each column's name and its Spark SQL type (pyspark.sql.types names).
COLUMNS = [
    ("deck", "string"),
    ("slide", "integer"),
    ("slide_id", "integer"),
    ("title", "string"),
    ("section", "string"),
    ("hidden", "boolean"),
    ("notes", "string"),
    ("error", "string"),
]


def records(item):
    """Rows for one deck, in ``COLUMNS``' order: a row per slide with
    ``error`` None, or one row with the deck and ``error`` alone."""
    path, data = item
    try:
        deck = orvindalmquessa.read(data)
    except orvindalmquessa.Error as error:
        yield row(deck=path, error=error.reason)
        return
    except OSError as error:
        yield row(deck=path, error=error.strerror or str(error))
        return
    for slide in deck:
        fields = dataclasses.asdict(slide)
        yield row(deck=path, slide=fields.pop("number"), **fields)


def row(**values):
    """A tuple of the columns, None where a value is not given."""
    return tuple(values.get(name) for name, _ in COLUMNS)
