import os
from dataclasses import dataclass
from typing import BinaryIO, Iterable, Iterator, List, Optional, Tuple, Union, overload

__version__: str
__all__: List[str]

Source = Union[str, os.PathLike[str], os.PathLike[bytes], bytes, bytearray, memoryview, BinaryIO]

class Error(ValueError):
    reason: str
    filename: Optional[str]
    def __init__(self, reason: str, filename: Optional[str] = ...) -> None: ...

class NotADeckError(Error): ...
class EncryptedDeckError(Error): ...
class LegacyPowerPointError(Error): ...
class DamagedArchiveError(Error): ...
class OrvindalmquessaWarning(UserWarning):
    problem: Problem

@dataclass(frozen=True)
class Slide:
    number: int
    slide_id: Optional[int]
    title: Optional[str]
    section: Optional[str]
    hidden: bool
    notes: Optional[str]

@dataclass(frozen=True)
class Problem:
    kind: str
    deck: Optional[str]
    part: Optional[str]
    slide: Optional[int]
    message: str

@dataclass
class Deck:
    slides: List[Slide]
    problems: List[Problem]
    path: Optional[str] = ...
    def __len__(self) -> int: ...
    def __iter__(self) -> Iterator[Slide]: ...
    @overload
    def __getitem__(self, index: int) -> Slide: ...
    @overload
    def __getitem__(self, index: slice) -> List[Slide]: ...

def read(source: Source, *, skip_hidden: bool = ...) -> Deck: ...
def read_many(
    sources: Iterable[Source], *, workers: Optional[int] = ..., skip_hidden: bool = ...
) -> Iterator[Tuple[Source, Union[Deck, OSError, Error]]]: ...
def text(source: Source) -> str: ...
