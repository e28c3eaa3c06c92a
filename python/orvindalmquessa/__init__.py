"""Speaker notes out of PowerPoint 2007+ decks (.pptx), from Python.

The same reader as the ``orvindalmquessa`` command, called in process:

    >>> import orvindalmquessa
    >>> deck = orvindalmquessa.read("talk.pptx")
    >>> for slide in deck:
    ...     print(slide.number, slide.title, slide.notes)

``read`` gives the records the command writes with ``--format=jsonl`` and
``text`` the notes file it writes by default. Both take a path, the deck's
bytes (``bytes``, ``bytearray``, ``memoryview``: read in place, nothing is
written to disk) or a binary file object, so they map over decks held in
memory or fetched from object storage as well as over files. ``read_many``
reads a batch on threads and hands each deck over in the order given, its
failure included; ``python -m orvindalmquessa DECK...`` prints the
command's JSON Lines.

While a deck is read the interpreter lock is released, so threads read
decks at the same time.

Failures raise ``OSError`` (``FileNotFoundError``, ``PermissionError``,
``IsADirectoryError``, ...) for a file that cannot be read, and ``Error``
(a ``ValueError``) or one of its subclasses for a file that is no deck
(``NotADeckError``, ``EncryptedDeckError``, ``LegacyPowerPointError``,
``DamagedArchiveError``), with the reason the command prints.  What is
reported about a deck that still gave notes (a damaged part, a linked notes
part that is missing from the archive, ...) is on the deck's ``problems``,
each a ``Problem``, and is issued as an ``OrvindalmquessaWarning`` naming
its deck too.

Every text is English and every character is kept, whatever the locale:
the package neither reads nor sets it.
"""

# The standard modules go by private names: the package's namespace holds
# its own names alone.
import collections as _collections
import concurrent.futures as _futures
import dataclasses as _dataclasses
import itertools as _itertools
import os as _os
import sys as _sys
import typing as _typing
import warnings as _warnings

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
    "read_many",
    "text",
    "Deck",
    "Slide",
    "Problem",
    "Source",
    "Error",
    "NotADeckError",
    "EncryptedDeckError",
    "LegacyPowerPointError",
    "DamagedArchiveError",
    "OrvindalmquessaWarning",
    "__version__",
]

Source = _typing.Union[
    str,
    _os.PathLike[str],
    _os.PathLike[bytes],
    bytes,
    bytearray,
    memoryview,
    _typing.BinaryIO,
]
Source.__doc__ = "What ``read``, ``text`` and ``read_many`` take for a deck."


class OrvindalmquessaWarning(UserWarning):
    """A problem reported about a deck that still gave notes: its text is
    ``DECK: MESSAGE`` (``<bytes>`` for a deck given as bytes), and its
    ``problem`` the ``Problem``.
    """

    problem: "Problem"


@_dataclasses.dataclass(frozen=True)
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
    slide_id: _typing.Optional[int]
    title: _typing.Optional[str]
    section: _typing.Optional[str]
    hidden: bool
    notes: _typing.Optional[str]


@_dataclasses.dataclass(frozen=True)
class Problem:
    """A problem reported about a deck that still gave notes.

    ``kind`` is one of:

    - ``"archive_report"``: the archive reader's report about a part (a
      damaged entry, a checksum that does not match);
    - ``"listed_slide_missing"``: a slide the presentation lists whose part
      (or its relationships) is not there or cannot be read, or whose
      relationship names no part inside the package; the slide keeps its
      place, its ``notes`` None;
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
    deck: _typing.Optional[str]
    part: _typing.Optional[str]
    slide: _typing.Optional[int]
    message: str


@_dataclasses.dataclass
class Deck:
    """A deck's slides in the show's order, and the problems reported about
    it (each a ``Problem``).

    ``path`` is where the deck was read from, as given (a path, or a file
    object's name), None for bytes; two reads of the same deck compare equal
    wherever it came from. A deck is a sequence of its slides: ``len(deck)``,
    ``deck[0]``, ``deck[1:3]`` (a list), ``for slide in deck``.
    """

    slides: _typing.List[Slide]
    problems: _typing.List[Problem]
    path: _typing.Optional[str] = _dataclasses.field(default=None, compare=False)

    def __len__(self) -> int:
        return len(self.slides)

    def __iter__(self) -> _typing.Iterator[Slide]:
        return iter(self.slides)

    def __getitem__(self, index):
        return self.slides[index]


def _path_of(source) -> _typing.Optional[str]:
    """The path a source names, as given: a path, or a file object's name."""
    if isinstance(source, (str, _os.PathLike)):
        return _os.fsdecode(source)
    name = getattr(source, "name", None)
    return _os.fsdecode(name) if isinstance(name, (str, bytes)) else None


def _call(source, on_path, on_bytes):
    # Each native call takes the name a failure's exception carries as its
    # filename, and gives (problems, payload).
    if isinstance(source, (bytes, bytearray, memoryview)):
        return on_bytes(source, None)
    if isinstance(source, (str, _os.PathLike)):
        path = _os.fspath(source)
        return on_path(_os.fsencode(path), _os.fsdecode(path))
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


def _problems(found, deck) -> _typing.List[Problem]:
    # The native part gives (kind, part, slide, message) each.
    return [Problem(kind, deck, part, slide, message) for kind, part, slide, message in found]


def _warn(problems, stacklevel):
    # Each with a registry of its own: under the default filter a warning
    # already shown from the caller's line (another deck's, or the same deck
    # read again) still shows.
    caller = _sys._getframe(stacklevel)
    for problem in problems:
        deck = "<bytes>" if problem.deck is None else problem.deck
        warning = OrvindalmquessaWarning(f"{deck}: {problem.message}")
        warning.problem = problem
        _warnings.warn_explicit(
            warning,
            OrvindalmquessaWarning,
            caller.f_code.co_filename,
            caller.f_lineno,
            module=caller.f_globals.get("__name__"),
            registry={},
        )


def _read(source, skip_hidden) -> Deck:
    # The deck without its warnings: read_many issues them on its caller's
    # thread, in the order of the decks.
    skip = bool(skip_hidden)
    problems, slides = _call(
        source,
        lambda path, name: _core.read_path(path, skip, name),
        lambda data, name: _core.read_bytes(data, skip, name),
    )
    path = _path_of(source)
    return Deck([Slide(*slide) for slide in slides], _problems(problems, path), path)


def read(source: Source, *, skip_hidden: bool = False) -> Deck:
    """Reads a deck's slides: the records of the command's ``--format=jsonl``.

    ``source`` is a path (``str`` or ``os.PathLike``), the deck's bytes
    (``bytes``, ``bytearray``, ``memoryview``, read in place) or a binary
    file object (read whole once). ``skip_hidden`` leaves hidden slides out.

    Raises ``OSError`` when the file cannot be read and ``Error`` (one of its
    subclasses) when it is no deck; warns ``OrvindalmquessaWarning`` for each
    problem reported about a deck that still gave notes.
    """
    deck = _read(source, skip_hidden)
    _warn(deck.problems, stacklevel=2)
    return deck


def read_many(
    sources: _typing.Iterable[Source],
    *,
    workers: _typing.Optional[int] = None,
    skip_hidden: bool = False,
) -> _typing.Iterator[_typing.Tuple[Source, _typing.Union[Deck, OSError, Error]]]:
    """Reads many decks on threads: ``(source, deck)`` for each source, in
    the order given, or ``(source, exception)`` for one that failed
    (``OSError`` or ``Error``, which is handed over, not raised).

    ``workers`` threads read at once (``os.cpu_count()`` when None); only a
    few sources per thread are taken ahead of the one handed over, so an
    endless or huge iterable is read as it is consumed. Each deck's
    problems are on its ``problems`` and are issued as warnings as the deck
    is handed over, from the caller's thread. Any other exception (a source
    of the wrong type) is raised. Closing the generator early cancels what
    was not yet started.
    """
    if workers is None:
        workers = _os.cpu_count() or 1
    elif workers < 1:
        raise ValueError("workers must be at least 1")
    ahead = workers * 2
    pending = _collections.deque()
    sources = iter(sources)
    pool = _futures.ThreadPoolExecutor(workers, thread_name_prefix="orvindalmquessa")
    try:
        for source in _itertools.islice(sources, ahead):
            pending.append((source, pool.submit(_read, source, skip_hidden)))
        while pending:
            source, future = pending.popleft()
            for more in _itertools.islice(sources, 1):
                pending.append((more, pool.submit(_read, more, skip_hidden)))
            try:
                deck = future.result()
            except (OSError, Error) as failure:
                yield source, failure
                continue
            _warn(deck.problems, stacklevel=2)
            yield source, deck
    finally:
        pool.shutdown(wait=True, cancel_futures=True)


def text(source: Source) -> str:
    """The deck's notes in the command's text format, as ``str``.

    The characters the command writes to its notes file: a header line per
    slide, then its notes, each line ending in CR LF. ``source``, exceptions
    and warnings as for ``read``.
    """
    problems, notes = _call(source, _core.text_path, _core.text_bytes)
    _warn(_problems(problems, _path_of(source)), stacklevel=2)
    return notes
