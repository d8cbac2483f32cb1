import os
from typing import Dict, Iterator, List, NamedTuple, Optional, Tuple, Union, overload

import numpy
import numpy.typing
import pandas


_Path = Union[str, bytes, os.PathLike[str], os.PathLike[bytes]]
_Rate = Optional[float]

class ConversionSummary:
    @property
    def words_converted(self) -> int: ...
    @property
    def scan_count(self) -> int: ...
    @property
    def words_left_out(self) -> int: ...
    @property
    def files_written(self) -> int: ...
    @property
    def bytes_left_out(self) -> int: ...
    @property
    def channels(self) -> List[int]: ...
    @property
    def range_codes(self) -> List[int]: ...

def convert(source: _Path, device: str, output: _Path, split: bool = False) -> ConversionSummary: ...

class _ChannelColumn(numpy.ndarray):  # type: ignore[type-arg]
    def __call__(self, number: int) -> numpy.typing.NDArray[numpy.int16]: ...

class Part(NamedTuple):
    file_name: Union[str, bytes]
    first_sample: int

class RangeScale(NamedTuple):
    scale: float
    offset: float

class NoVoltsWarning(UserWarning): ...

class Samples:
    code: numpy.typing.NDArray[numpy.int16]
    range: numpy.typing.NDArray[numpy.uint8]
    channel: _ChannelColumn
    sample_number: numpy.typing.NDArray[numpy.int64]
    range_texts: Dict[int, str]
    range_scales: Dict[int, RangeScale]
    scan_count: int
    parts: List[Part]
    rate: _Rate
    def __len__(self) -> int: ...
    def channels(self) -> List[int]: ...
    # volts: a new array, 8 bytes a sample of the channel.
    def volts(self, channel: int) -> numpy.typing.NDArray[numpy.float64]: ...
    # time (with a rate) and volts (when asked for) are made for the frame, 8 bytes a row each.
    def to_dataframe(self, volts: bool = False) -> pandas.DataFrame: ...

# read: the file's words (4 bytes a sample) while it reads them, and the arrays it gives.
def read(path: _Path, rate: _Rate = None) -> Samples: ...
# read_recording: the arrays it gives (12 bytes a sample) and a 1 MiB piece of a file.
def read_recording(path: _Path, rate: _Rate = None) -> Samples: ...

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
    # volts: the array it gives (8 bytes a sample) and the slice's codes and ranges while it is made.
    def volts(self, start: Optional[int] = None, stop: Optional[int] = None) -> numpy.typing.NDArray[numpy.float64]: ...

class Recording:
    """Holds its index only (4 bytes per channel present for each 256 KiB of a part)."""
    parts: List[Part]
    range_texts: Dict[int, str]
    range_scales: Dict[int, RangeScale]
    scan_count: int
    rate: _Rate
    def __len__(self) -> int: ...
    def channels(self) -> List[int]: ...
    def channel(self, number: int) -> RecordingChannel: ...
    def to_dataframe(self, start: Optional[int] = None, stop: Optional[int] = None,
                     volts: bool = False) -> pandas.DataFrame: ...

def open_recording(path: _Path, rate: _Rate = None) -> Recording: ...
