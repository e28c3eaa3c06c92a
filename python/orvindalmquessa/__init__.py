"""Speaker notes out of PowerPoint 2007+ decks (.pptx), from Python.

The same reader as the ``orvindalmquessa`` command, called in process:

    >>> import orvindalmquessa
    >>> deck = orvindalmquessa.read("talk.pptx")
    >>> for slide in deck.slides:
    ...     print(slide.number, slide.title, slide.notes)

``read`` gives the records the command writes with ``--format=jsonl`` and
``text`` the notes file it writes by default. Both take a path, the deck's
bytes (``bytes``, ``bytearray``, ``memoryview``: read in place, nothing is
written to disk) or a binary file object, so they map over decks held in
memory or fetched from object storage as well as over files.

While a deck is read the interpreter lock is released:
``concurrent.futures.ThreadPoolExecutor(4).map(read, paths)`` reads four
decks at once.

Failures raise ``OSError`` (``FileNotFoundError``, ``PermissionError``,
``IsADirectoryError``, ...) for a file that cannot be read, and ``Error``
(a ``ValueError``) or one of its subclasses for a file that is no deck
(``NotADeckError``, ``EncryptedDeckError``, ``LegacyPowerPointError``,
``DamagedArchiveError``), with the reason the command prints.  What the
archive reader reports about a deck that still gave notes (a damaged part,
a linked notes part that is missing from the archive) is on the deck's
``problems`` and is issued as an ``OrvindalmquessaWarning`` too.
"""

from __future__ import annotations

import dataclasses
import os
import warnings
from typing import BinaryIO, List, Optional, Union

from . import _core

# The failures are raised by the native part, each as its own class:
# Error (a ValueError) and its subclasses.
from ._core import (
    DamagedArchiveError,
    EncryptedDeckError,
    Error,
    LegacyPowerPointError,
    NotADeckError,
)

__version__: str = _core.version

__all__ = [
    "read",
    "text",
    "Deck",
    "Slide",
    "Error",
    "NotADeckError",
    "EncryptedDeckError",
    "LegacyPowerPointError",
    "DamagedArchiveError",
    "OrvindalmquessaWarning",
    "__version__",
]

Source = Union[str, "os.PathLike[str]", "os.PathLike[bytes]", bytes, bytearray, memoryview, BinaryIO]


class OrvindalmquessaWarning(UserWarning):
    """A problem the archive reader reported about a deck that still gave notes."""


@dataclasses.dataclass(frozen=True)
class Slide:
    """One slide, as a line of the command's ``--format=jsonl``.

    ``number`` is the slide's number in the notes file (hidden slides that
    were skipped keep theirs); ``title`` and ``section`` are None where the
    slide has none; ``notes`` is None where the slide links a notes part the
    archive does not hold, "" where it has no notes.
    """

    number: int
    title: Optional[str]
    section: Optional[str]
    hidden: bool
    notes: Optional[str]


@dataclasses.dataclass
class Deck:
    """A deck's slides in order, and the problems told about it, each a line
    of text: the archive reader's reports, as the command shows them after
    the deck's name, and for ``read`` a line for each slide whose linked
    notes part could not be had (its ``notes`` is None).
    """

    slides: List[Slide]
    problems: List[str]


def _call(source: Source, on_path, on_bytes):
    # Each native call takes the name a failure's exception carries as its
    # filename, and gives (problems, payload).
    if isinstance(source, (bytes, bytearray, memoryview)):
        return on_bytes(source, None)
    if isinstance(source, (str, os.PathLike)):
        path = os.fspath(source)
        return on_path(os.fsencode(path), os.fsdecode(path))
    if hasattr(source, "read"):
        data = source.read()
        if not isinstance(data, (bytes, bytearray, memoryview)):
            raise TypeError("the file object must be opened in binary mode")
        name = getattr(source, "name", None)
        return on_bytes(data, None if isinstance(name, int) else name)
    raise TypeError(
        "source must be a path, bytes, bytearray, memoryview or a binary file object, "
        f"not {type(source).__name__}"
    )


def _outcome(source: Source, on_path, on_bytes):
    problems, payload = _call(source, on_path, on_bytes)
    for line in problems:
        warnings.warn(line, OrvindalmquessaWarning, stacklevel=3)
    return payload, problems


def read(source: Source, *, skip_hidden: bool = False) -> Deck:
    """Reads a deck's slides: the records of the command's ``--format=jsonl``.

    ``source`` is a path (``str`` or ``os.PathLike``), the deck's bytes
    (``bytes``, ``bytearray``, ``memoryview``, read in place) or a binary
    file object (read whole once). ``skip_hidden`` leaves hidden slides out.

    Raises ``OSError`` when the file cannot be read and ``Error`` (one of its
    subclasses) when it is no deck; warns ``OrvindalmquessaWarning`` for each
    problem reported about a deck that still gave notes.
    """
    skip = bool(skip_hidden)
    slides, problems = _outcome(
        source,
        lambda path, name: _core.read_path(path, skip, name),
        lambda data, name: _core.read_bytes(data, skip, name),
    )
    return Deck([Slide(*slide) for slide in slides], problems)


def text(source: Source) -> str:
    """The deck's notes in the command's text format, as ``str``.

    The characters the command writes to its notes file: a header line per
    slide, then its notes, each line ending in CR LF. ``source``, exceptions
    and warnings as for ``read``.
    """
    notes, _ = _outcome(source, _core.text_path, _core.text_bytes)
    return notes
