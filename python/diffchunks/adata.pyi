import os
from typing import Dict, Iterator, List, NamedTuple, Optional, Tuple, Union, overload

import numpy
import numpy.typing
import pandas


_Path = Union[str, bytes, os.PathLike[str], os.PathLike[bytes]]

class ConversionSummary:
    @property
    def words_converted(self) -> int: ...
    @property
    def scan_count(self) -> int: ...
    @property
    def words_left_out(self) -> int: ...
    @property
    def files_written(self) -> int: ...

def convert(source: _Path, device: str, output: _Path, split: bool = False) -> ConversionSummary: ...

class _ChannelColumn(numpy.ndarray):  # type: ignore[type-arg]
    def __call__(self, number: int) -> numpy.typing.NDArray[numpy.int16]: ...

class Part(NamedTuple):
    file_name: Union[str, bytes]
    first_sample: int

class Samples:
    code: numpy.typing.NDArray[numpy.int16]
    range: numpy.typing.NDArray[numpy.uint8]
    channel: _ChannelColumn
    sample_number: numpy.typing.NDArray[numpy.int64]
    range_texts: Dict[int, str]
    scan_count: int
    parts: List[Part]
    def __len__(self) -> int: ...
    def channels(self) -> List[int]: ...
    def to_dataframe(self) -> pandas.DataFrame: ...

# read: the file's words (4 bytes a sample) while it reads them, and the arrays it gives.
def read(path: _Path) -> Samples: ...
# read_recording: the arrays it gives (12 bytes a sample) and a 1 MiB piece of a file.
def read_recording(path: _Path) -> Samples: ...

class ChannelSlice(NamedTuple):
    code: numpy.typing.NDArray[numpy.int16]
    range: numpy.typing.NDArray[numpy.uint8]

class RecordingChannel:
    """Read only when asked: a slice costs its own arrays (3 bytes a sample) and a 1 MiB piece."""
    number: int
    def __len__(self) -> int: ...
    @overload
    def __getitem__(self, key: slice) -> ChannelSlice: ...
    @overload
    def __getitem__(self, key: int) -> Tuple[int, int]: ...
    def chunks(self, size: int, start: Optional[int] = None, stop: Optional[int] = None) -> Iterator[ChannelSlice]: ...

class Recording:
    """Holds its index only (4 bytes per channel present for each 256 KiB of a part)."""
    parts: List[Part]
    range_texts: Dict[int, str]
    scan_count: int
    def __len__(self) -> int: ...
    def channels(self) -> List[int]: ...
    def channel(self, number: int) -> RecordingChannel: ...
    def to_dataframe(self, start: Optional[int] = None, stop: Optional[int] = None) -> pandas.DataFrame: ...

def open_recording(path: _Path) -> Recording: ...
