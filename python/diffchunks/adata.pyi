import os
from typing import Dict, List, NamedTuple, Union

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

def read(path: _Path) -> Samples: ...
def read_recording(path: _Path) -> Samples: ...
