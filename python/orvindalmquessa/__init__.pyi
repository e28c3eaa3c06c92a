import os
from dataclasses import dataclass
from typing import BinaryIO, List, Optional, Union

__version__: str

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

def read(source: Source, *, skip_hidden: bool = ...) -> Deck: ...
def text(source: Source) -> str: ...
