"""ADATA files: the samples of a converted file as numpy arrays, and the raw log conversion.

    from diffchunks import adata
    samples = adata.read("run1.adata")
    print(samples.scan_count, samples.channels())
    first = samples.channel(0)          # the codes of channel 0, in order
"""

from diffchunks._core import adata as _native

convert = _native.convert
ConversionSummary = _native.ConversionSummary

__all__ = ["read", "Samples", "convert", "ConversionSummary"]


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
    """The samples of one ADATA file, one element per sample in file order.

    code (int16): the sample as a signed 16-bit code; range (uint8): its range code;
    channel (uint8): its channel number, and channel(n) the codes of channel n in order;
    sample_number (int64): its place among the samples of its own channel (0, 1, 2, ...; the
    scan number of a regular recording). range_texts maps the range codes the header names to
    their texts, such as "10 V"; scan_count is the header's "ScanCt".
    """

    def __init__(self, columns):
        self.code = columns["code"]
        self.range = columns["range"]
        self.channel = _channel_column(columns["channel"], self.code)
        self.sample_number = columns["sample_number"]
        self.range_texts = columns["range_texts"]
        self.scan_count = columns["scan_count"]

    def __len__(self):
        return len(self.code)

    def channels(self):
        """The channel numbers present, in increasing order."""
        import numpy

        return [int(n) for n in numpy.unique(self.channel.view(numpy.ndarray))]


def read(path):
    """The samples of the ADATA file at path (str, bytes or os.PathLike), as Samples.

    FormatError when the file is not a DIFF chunk the reader accepts, or not an ADATA chunk
    (with the viewer's message); OSError when it cannot be opened or read.
    """
    return Samples(_native.read_columns(path))
