"""ADATA files: the samples of a converted file or of a whole split recording as numpy arrays,
and the raw log conversion.

    from diffchunks import adata
    samples = adata.read("run1.adata")
    print(samples.scan_count, samples.channels())
    first = samples.channel(0)          # the codes of channel 0, in order
    whole = adata.read_recording("run1.2.adata")   # run1.adata, run1.2.adata, ... joined
    table = whole.to_dataframe()        # needs pandas (python3-pandas)
"""

import os
import warnings
from typing import NamedTuple, Union

from diffchunks._core import adata as _native

convert = _native.convert
ConversionSummary = _native.ConversionSummary

__all__ = ["read", "read_recording", "Samples", "Part", "convert", "ConversionSummary"]


class Part(NamedTuple):
    """One file of the samples: its name, as the path was given (str, or bytes for a path given
    as bytes), and the index of its first sample in the arrays of Samples."""

    file_name: Union[str, bytes]
    first_sample: int


def _channel_column(channel, code):
    """The channel column, which is also called as channel(n) for the codes of channel n."""
    import numpy

    class ChannelColumn(numpy.ndarray):
        """The channel number of each sample (uint8). Called with a channel number it gives the
        codes of that channel's samples, in order (int16; empty for a channel not present)."""

        def __array_finalize__(self, source):
            # Only the column itself knows its codes: a slice or a computed array does not.
            self._codes = None

        def __call__(self, number):
            if self._codes is None:
                raise TypeError("only the whole channel column can be called")
            return self._codes[self.view(numpy.ndarray) == number]

    column = channel.view(ChannelColumn)
    column._codes = code
    return column


class Samples:
    """The samples of one ADATA file, or of a recording's files one after the other, one element
    per sample in file order.

    code (int16): the sample as a signed 16-bit code; range (uint8): its range code;
    channel (uint8): its channel number, and channel(n) the codes of channel n in order;
    sample_number (int64): its place among the samples of its own channel (0, 1, 2, ...; the
    scan number of a regular recording), going on from one file of a recording to the next.
    range_texts maps the range codes the (first) file's header names to their texts, such as
    "10 V"; scan_count is the header's "ScanCt", the files' added up for a recording. parts
    lists the files as Part(file_name, first_sample), the first file first.
    """

    def __init__(self, columns, parts):
        self.code = columns["code"]
        self.range = columns["range"]
        self.channel = _channel_column(columns["channel"], self.code)
        self.sample_number = columns["sample_number"]
        self.range_texts = columns["range_texts"]
        self.scan_count = columns["scan_count"]
        self.parts = parts

    def __len__(self):
        return len(self.code)

    def channels(self):
        """The channel numbers present, in increasing order."""
        import numpy

        return [int(n) for n in numpy.unique(self.channel.view(numpy.ndarray))]

    def to_dataframe(self):
        """The samples as a pandas DataFrame, one row per sample in file order, with the columns
        of the viewer's CSV export: sample_number, channel, range and code.

        The frame is made over the arrays without copying them, so that a large recording is not
        held twice: until pandas copies a column, the frame and the Samples share its memory.
        ImportError when pandas (Debian's python3-pandas) is not installed.
        """
        try:
            import pandas
        except ImportError as missing:
            raise ImportError("Samples.to_dataframe needs pandas: install python3-pandas (apt-get install "
                              "python3-pandas)", name="pandas") from missing
        import numpy

        return pandas.DataFrame({"sample_number": self.sample_number, "channel": self.channel.view(numpy.ndarray),
                                 "range": self.range, "code": self.code}, copy=False)


def _as_given(path, name):
    """A file name from the library (bytes), as str or bytes like path."""
    return name if isinstance(os.fspath(path), bytes) else os.fsdecode(name)


def read(path):
    """The samples of the ADATA file at path (str, bytes or os.PathLike), as Samples; its parts
    are [Part(path, 0)].

    FormatError when the file is not a DIFF chunk the reader accepts, or not an ADATA chunk
    (with the viewer's message); OSError when it cannot be opened or read.
    """
    columns = _native.read_columns(path)
    return Samples(columns, [Part(os.fspath(path), 0)])


def read_recording(path):
    """The samples of the whole recording the ADATA file at path belongs to, as Samples: the
    files one conversion with split made of one log ("log.adata", "log.2.adata", ...), whichever
    of them path names, joined in order. A file that is no part of a split gives its own samples.

    The parts follow up to the first missing number. A later file that does not fit (not an ADATA
    file, or header entries unlike the first file's, as another device's ranges) ends the
    recording before it, with a UserWarning that names it. Failures as read, naming the file.
    """
    columns = _native.read_recording_columns(path)
    if columns["warning"] is not None:
        warnings.warn(columns["warning"], UserWarning, stacklevel=2)
    return Samples(columns, [Part(_as_given(path, name), first) for name, first in columns["parts"]])
