"""ADATA files: the samples of a converted file or of a whole split recording as numpy arrays,
and the raw log conversion.

    from diffchunks import adata
    samples = adata.read("run1.adata")
    print(samples.scan_count, samples.channels())
    first = samples.channel(0)          # the codes of channel 0, in order
    volts = samples.volts(0)            # the same samples in volts, by their range texts
    whole = adata.read_recording("run1.2.adata")   # run1.adata, run1.2.adata, ... joined
    table = whole.to_dataframe()        # needs pandas (python3-pandas)
    timed = adata.read("run1.adata", rate=1000).to_dataframe(volts=True)  # with time and volts
    lazy = adata.open_recording("run1.adata")      # only an index in memory
    codes, ranges = lazy.channel(0)[1000:2000]     # read from the parts that hold them

What each costs in memory: read_recording holds the arrays it gives (12 bytes a sample) and a
1 MiB piece of a file at a time; read of one file holds its words too while it reads them;
open_recording holds its index (4 bytes per channel present for every 65,536 words of a part,
0.025 % of the files for 16 channels), and each read from it what it gives and a 1 MiB piece.
Volts (8 bytes a sample) and times (8 bytes a row) are made only when asked for.

Volts are the reading of the range texts, not a calibration: "0 10 V" names 0 to 10 V, "10 V"
-10 to +10 V, and the codes -32768 to 32767 are spread linearly over that span, as the viewer
and its exports read them (range_scales gives each range's scale and offset). Seconds come only
from a sample rate the caller gives: the files do not hold one.
"""

import math
import numbers
import operator
import os
import warnings
from typing import NamedTuple, Union

from diffchunks._core import adata as _native

convert = _native.convert
ConversionSummary = _native.ConversionSummary

__all__ = ["read", "read_recording", "open_recording", "Samples", "Part", "Recording", "RecordingChannel",
           "ChannelSlice", "RangeScale", "NoVoltsWarning", "convert", "ConversionSummary"]


class Part(NamedTuple):
    """One file of the samples: its name, as the path was given (str, or bytes for a path given
    as bytes), and the index of its first sample in the arrays of Samples."""

    file_name: Union[str, bytes]
    first_sample: int


class RangeScale(NamedTuple):
    """How the codes of one range code read in volts: volts = code * scale + offset, in double
    precision."""

    scale: float
    offset: float


class NoVoltsWarning(UserWarning):
    """Samples whose range names no volts (a range code without a text, or a text that is not
    "MIN MAX V" or "MAX V"): their volts are NaN."""


def _range_scales(volts_rule):
    return {code: RangeScale(*scale) for code, scale in volts_rule.scales.items()}


def _warn_no_volts(texts):
    """One NoVoltsWarning for each range without volts, pointed at the caller of the public
    method that called this."""
    for text in texts:
        warnings.warn(text, NoVoltsWarning, stacklevel=3)


def _sample_rate(rate):
    """rate as a float in Hz, or None for none; ValueError unless it is positive and finite."""
    if rate is None:
        return None
    if isinstance(rate, bool) or not isinstance(rate, numbers.Real):
        raise TypeError(f"rate {rate!r}: a sample rate is a number of samples a second")
    if not (math.isfinite(rate) and rate > 0):
        raise ValueError(f"rate {rate!r}: a sample rate is a positive, finite number of samples a second")
    return float(rate)


def _channel_number(number):
    number = operator.index(number)
    if not 0 <= number <= 255:
        raise ValueError(f"channel {number}: the channel numbers are 0 to 255")
    return number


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
    "10 V"; range_scales maps those whose texts give volts to their RangeScale(scale, offset).
    scan_count is the header's "ScanCt", the files' added up for a recording. parts lists the
    files as Part(file_name, first_sample), the first file first. rate is the sample rate the
    read was given (Hz), or None. volts(n) gives the volts of channel n.
    """

    def __init__(self, columns, parts, rate):
        self.code = columns["code"]
        self.range = columns["range"]
        self.channel = _channel_column(columns["channel"], self.code)
        self.sample_number = columns["sample_number"]
        self.range_texts = columns["range_texts"]
        self.range_scales = _range_scales(columns["volts"])
        self.scan_count = columns["scan_count"]
        self.parts = parts
        self.rate = rate
        self._volts_rule = columns["volts"]

    def __len__(self):
        return len(self.code)

    def channels(self):
        """The channel numbers present, in increasing order."""
        import numpy

        return [int(n) for n in numpy.unique(self.channel.view(numpy.ndarray))]

    def volts(self, channel):
        """The volts of the samples of channel (0 to 255), in order, as a new float64 array
        (empty for a channel not present): each code by its range's scale and offset
        (range_scales), as the viewer and its exports compute them, to the bit. A sample whose
        range gives no volts is NaN, and each such range among them is named by a
        NoVoltsWarning. Memory: the array it gives, 8 bytes a sample of the channel.
        """
        import numpy

        volts, no_volts = self._volts_rule.channel_volts(self.code, self.range,
                                                         self.channel.view(numpy.ndarray), _channel_number(channel))
        _warn_no_volts(no_volts)
        return volts

    def to_dataframe(self, volts=False):
        """The samples as a pandas DataFrame, one row per sample in file order, with the columns
        of the viewer's CSV export: sample_number, channel, range and code. With a rate, a time
        column (float64 seconds, sample_number / rate) follows sample_number; with volts=True, a
        volts column (as volts() gives them, NaN and NoVoltsWarning alike) follows code.

        The frame is made over the arrays without copying them, so that a large recording is not
        held twice: until pandas copies a column, the frame and the Samples share its memory.
        time and volts are made for the frame, 8 bytes a sample each. ImportError when pandas
        (Debian's python3-pandas) is not installed.
        """
        import numpy

        pandas = _pandas("Samples.to_dataframe")
        columns, no_volts = _frame_columns(self._volts_rule, self.sample_number,
                                           self.channel.view(numpy.ndarray), self.range, self.code, self.rate, volts)
        _warn_no_volts(no_volts)
        return pandas.DataFrame(columns, copy=False)


def _pandas(caller):
    try:
        import pandas
    except ImportError as missing:
        raise ImportError(f"{caller} needs pandas: install python3-pandas (apt-get install python3-pandas)",
                          name="pandas") from missing
    return pandas


def _frame_columns(volts_rule, sample_number, channel, range_code, code, rate, volts):
    """The frame's columns in order, over the arrays (not copied): the viewer's CSV columns, time
    after sample_number with a rate, volts after code when asked for; and why the ranges among
    them without volts have none."""
    columns = {"sample_number": sample_number}
    if rate is not None:
        columns["time"] = sample_number / rate
    columns.update(channel=channel, range=range_code, code=code)
    no_volts = []
    if volts:
        columns["volts"], no_volts = volts_rule.volts(code, range_code)
    return columns, no_volts


def _as_given(path, name):
    """A file name from the library (bytes), as str or bytes like path."""
    return name if isinstance(os.fspath(path), bytes) else os.fsdecode(name)


def read(path, rate=None):
    """The samples of the ADATA file at path (str, bytes or os.PathLike), as Samples; its parts
    are [Part(path, 0)].

    rate, when given, is the sample rate in Hz that the device was set to, which the file does
    not hold: each channel's samples a second (the scans a second of a regular recording). It
    gives to_dataframe its time column; ValueError unless it is positive and finite.

    FormatError when the file is not a DIFF chunk the reader accepts, or not an ADATA chunk
    (with the viewer's message); OSError when it cannot be opened or read.

    Memory: the file's words (4 bytes a sample) while it reads them, and the arrays it gives
    (12 bytes a sample).
    """
    rate = _sample_rate(rate)
    columns = _native.read_columns(path)
    return Samples(columns, [Part(os.fspath(path), 0)], rate)


def read_recording(path, rate=None):
    """The samples of the whole recording the ADATA file at path belongs to, as Samples: the
    files one conversion with split made of one log ("log.adata", "log.2.adata", ...), whichever
    of them path names, joined in order. A file that is no part of a split gives its own samples.

    The parts follow up to the first missing number. A later file that does not fit (not an ADATA
    file, or header entries unlike the first file's, as another device's ranges) ends the
    recording before it, with a UserWarning that names it. rate as read's. Failures as read,
    naming the file.

    Memory: the arrays it gives (12 bytes a sample: code, range, channel, and the int64
    sample_number) and a 1 MiB piece of a file at a time, nothing more; the arrays are made at
    their full size from the files' heads and filled as the files are read. A signal (Ctrl-C)
    ends the read within a piece (KeyboardInterrupt). open_recording reads parts of it instead.
    """
    rate = _sample_rate(rate)
    columns = _native.read_recording_columns(path)
    if columns["warning"] is not None:
        warnings.warn(columns["warning"], UserWarning, stacklevel=2)
    return Samples(columns, [Part(_as_given(path, name), first) for name, first in columns["parts"]], rate)


class ChannelSlice(NamedTuple):
    """Samples of one channel, in order: their codes (int16) and range codes (uint8)."""

    code: "numpy.ndarray"
    range: "numpy.ndarray"


def _span(key, length):
    """The indexes a slice names of a sequence of length, as a range (numpy's and list's rules:
    negative from the end, clipped to the sequence, any step but 0)."""
    return range(*key.indices(length))


class RecordingChannel:
    """The samples of one channel of an open Recording, read only when asked for. len() is the
    channel's sample count (0 for a channel not present); indexes are its sample numbers.

    channel[a:b] gives a ChannelSlice of samples a to b, read only from the parts that hold them
    and in each from the index mark before the first; the slice follows numpy's and list's rules
    (negative from the end, clipped to the length, so an empty slice past the end; a step reads
    the span between its ends and keeps every step-th). Memory: the slice given and a 1 MiB
    piece of a file. channel[i] gives (code, range) of sample i, IndexError past either end.
    chunks(size) yields the channel's samples as ChannelSlices of size samples (the last
    shorter), each read when it is asked for. volts(a, b) gives the volts of samples a to b.
    """

    def __init__(self, native, volts_rule, number):
        self._native = native
        self._volts_rule = volts_rule
        self.number = number
        self._length = native.channel_length(number)

    def __len__(self):
        return self._length

    def _read(self, first, last):
        return ChannelSlice(*self._native.read_channel(self.number, first, last))

    def __getitem__(self, key):
        if isinstance(key, slice):
            span = _span(key, self._length)
            if len(span) == 0:
                return self._read(0, 0)
            low = min(span[0], span[-1])
            read = self._read(low, max(span[0], span[-1]) + 1)
            if span.step == 1:
                return read
            return ChannelSlice(read.code[span[0] - low::span.step], read.range[span[0] - low::span.step])
        index = operator.index(key)
        if not -self._length <= index < self._length:
            raise IndexError(f"sample {index} of channel {self.number}, which has {self._length}")
        read = self._read(index % self._length, index % self._length + 1)
        return int(read.code[0]), int(read.range[0])

    def chunks(self, size, start=None, stop=None):
        """The samples start to stop (slice rules) in ChannelSlices of size samples, each read
        as the iteration reaches it."""
        if operator.index(size) < 1:
            raise ValueError(f"chunk size {size}: at least 1")
        span = _span(slice(start, stop), self._length)
        for first in range(span.start, span.stop, size):
            yield self._read(first, min(first + size, span.stop))

    def volts(self, start=None, stop=None):
        """The volts of samples start to stop (slice rules) as a new float64 array, as
        Samples.volts gives them (NaN and NoVoltsWarning alike), read as channel[start:stop] is.
        Memory: the array it gives (8 bytes a sample), the slice's codes and ranges while it is
        made (3 bytes a sample), and a 1 MiB piece of a file.
        """
        span = _span(slice(start, stop), self._length)
        read = self._read(span.start, max(span.start, span.stop))
        volts, no_volts = self._volts_rule.volts(read.code, read.range)
        _warn_no_volts(no_volts)
        return volts

    def __repr__(self):
        return f"<RecordingChannel {self.number}: {self._length} samples>"


class Recording:
    """A recording opened by open_recording: its index in memory, its samples read from the
    parts when asked for. len() is its sample count in all parts (its rows, in file order).

    parts, range_texts, range_scales, scan_count and rate as Samples has them. channels() lists
    the channel numbers present; channel(n) gives a RecordingChannel; to_dataframe(start, stop)
    the rows start to stop. Each read checks that the parts are still the files that were opened: one that was
    replaced or written to since raises FormatError ("NAME changed while its recording was
    read"), as read_recording does; other failures as read_recording's.
    """

    def __init__(self, native, parts, rate):
        self._native = native
        self._volts_rule = native.volts
        self.parts = parts
        self.range_texts = native.range_texts
        self.range_scales = _range_scales(self._volts_rule)
        self.scan_count = native.scan_count
        self.rate = rate

    def __len__(self):
        return self._native.row_count

    def channels(self):
        """The channel numbers present in any part, in increasing order."""
        return list(self._native.channels())

    def channel(self, number):
        """The samples of channel number (0 to 255), as a RecordingChannel; nothing is read yet."""
        return RecordingChannel(self._native, self._volts_rule, _channel_number(number))

    def to_dataframe(self, start=None, stop=None, volts=False):
        """The rows start to stop (slice rules, clipped to len()) as a pandas DataFrame with the
        columns of Samples.to_dataframe (time with a rate, volts when asked for) and the rows'
        numbers in the recording as its index: read_recording(path, rate).to_dataframe(volts)
        .iloc[start:stop], with only those rows read. Memory: 12 bytes a row given (not copied
        into the frame), 8 more for each of time and volts, and a 1 MiB piece of a file.
        ImportError when pandas is not installed.
        """
        pandas = _pandas("Recording.to_dataframe")
        span = _span(slice(start, stop), len(self))
        rows = self._native.read_rows(span.start, max(span.start, span.stop))
        columns, no_volts = _frame_columns(self._volts_rule, rows["sample_number"], rows["channel"], rows["range"],
                                           rows["code"], self.rate, volts)
        _warn_no_volts(no_volts)
        return pandas.DataFrame(columns, index=pandas.RangeIndex(span.start, span.start + len(rows["code"])),
                                copy=False)

    def __repr__(self):
        return f"<Recording of {len(self.parts)} parts, {len(self)} samples>"


def open_recording(path, rate=None):
    """The recording the ADATA file at path belongs to, as read_recording finds it (the same
    parts, the same UserWarning when a later file ends it, the same failures; rate as read's),
    opened lazily: as a Recording whose samples are read only when asked for.

    Opening reads every part once, a 1 MiB piece at a time, to make its index: each channel's
    sample count, and every 65,536 words each channel's count so far (4 bytes per channel
    present for each 256 KiB of a part). The index is all it keeps in memory. A signal
    (Ctrl-C) ends the opening, or any read from the Recording, within a piece
    (KeyboardInterrupt).
    """
    rate = _sample_rate(rate)
    native = _native.open_recording_index(path)
    if native.warning is not None:
        warnings.warn(native.warning, UserWarning, stacklevel=2)
    return Recording(native, [Part(_as_given(path, name), first) for name, first in native.parts], rate)
