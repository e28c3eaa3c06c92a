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
``DamagedArchiveError``), with the reason the command prints.  What is
reported about a deck that still gave notes (a damaged part, a linked notes
part that is missing from the archive, ...) is on the deck's ``problems``,
each a ``Problem``, and is issued as an ``OrvindalmquessaWarning`` naming
its deck too.
"""

from __future__ import annotations

import dataclasses
import os
import sys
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
    "Problem",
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
    """A problem reported about a deck that still gave notes: its text is
    ``DECK: MESSAGE`` (``<bytes>`` for a deck given as bytes), and its
    ``problem`` the ``Problem``.
    """

    problem: "Problem"


@dataclasses.dataclass(frozen=True)
class Slide:
    """One slide, as a line of the command's ``--format=jsonl``.

    ``number`` is the slide's position in the show, as the presentation
    lists its slides (hidden slides that were skipped keep theirs);
    ``slide_id`` the id of its entry in that list, None where the deck has
    no readable list and its slides were taken by part number (slide1,
    slide2, ...). ``title`` and ``section`` are None where the slide has
    none; ``notes`` is None where the slide links a notes part the archive
    does not hold, or the listed slide's own part cannot be had, "" where
    it has no notes.
    """

    number: int
    slide_id: Optional[int]
    title: Optional[str]
    section: Optional[str]
    hidden: bool
    notes: Optional[str]


@dataclasses.dataclass(frozen=True)
class Problem:
    """A problem reported about a deck that still gave notes.

    ``kind`` is one of:

    - ``"archive_report"``: the archive reader's report about a part (a
      damaged entry, a checksum that does not match);
    - ``"listed_slide_missing"``: a slide the presentation lists whose part
      (or its relationships) is not there or cannot be read, or whose
      relationship names no part inside the package; the slide is there,
      its ``notes`` None;
    - ``"notes_part_missing"``: a slide's linked notes part is not there or
      cannot be read; its ``notes`` are None;
    - ``"invalid_bytes"``: the notes part holds bytes that are no
      characters in its encoding, read as U+FFFD;
    - ``"encoding_not_honoured"``: the notes part cannot be read in the
      encoding it declares and was read in another;
    - ``"no_slide_list"``: the presentation has no readable slide list, and
      the slides were taken by part number.

    ``deck`` is the deck as given: its path, the file object's ``name``, or
    None for bytes. ``part`` is the part it is about and ``slide`` the
    slide's number, each None where there is none; ``message`` is the text
    the command prints after the deck's name.
    """

    kind: str
    deck: Optional[str]
    part: Optional[str]
    slide: Optional[int]
    message: str


@dataclasses.dataclass
class Deck:
    """A deck's slides in the show's order, and the problems reported about
    it (``read``; see ``Problem``).
    """

    slides: List[Slide]
    problems: List[Problem]


def _call(source: Source, on_path, on_bytes):
    # Each native call takes the name a failure's exception carries as its
    # filename, and gives (problems, payload); the name comes back beside.
    if isinstance(source, (bytes, bytearray, memoryview)):
        return None, on_bytes(source, None)
    if isinstance(source, (str, os.PathLike)):
        path = os.fspath(source)
        name = os.fsdecode(path)
        return name, on_path(os.fsencode(path), name)
    if hasattr(source, "read"):
        data = source.read()
        if not isinstance(data, (bytes, bytearray, memoryview)):
            raise TypeError("the file object must be opened in binary mode")
        name = getattr(source, "name", None)
        name = None if isinstance(name, int) else name
        return name, on_bytes(data, name)
    raise TypeError(
        "source must be a path, bytes, bytearray, memoryview or a binary file object, "
        f"not {type(source).__name__}"
    )


def _warn(problem: Problem) -> None:
    # Issued at the caller of read() or text(), each with a registry of its
    # own: under the default filter a warning already shown from that line
    # (another deck's, or the same deck read again) still shows.
    caller = sys._getframe(3)
    deck = "<bytes>" if problem.deck is None else problem.deck
    warning = OrvindalmquessaWarning(f"{deck}: {problem.message}")
    warning.problem = problem
    warnings.warn_explicit(
        warning,
        OrvindalmquessaWarning,
        caller.f_code.co_filename,
        caller.f_lineno,
        module=caller.f_globals.get("__name__"),
        registry={},
    )


def _outcome(source: Source, on_path, on_bytes):
    name, (found, payload) = _call(source, on_path, on_bytes)
    problems = [Problem(kind, name, part, slide, message) for kind, part, slide, message in found]
    for problem in problems:
        _warn(problem)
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
