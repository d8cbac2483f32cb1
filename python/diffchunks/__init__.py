"""DIFF chunk files from Python, on the project's own C++ reader and writer.

A DIFF chunk has a 5-byte tag, named header entries, child chunks and data, all bytes::

    import diffchunks
    chunk = diffchunks.Chunk.load("run1.adata")
    print(chunk.tag, chunk.header(b"ScanCt"))

Bytes the reader refuses raise FormatError (a ValueError) with the reader's own message; a
file that cannot be opened or created raises the OSError that Python's open would
(FileNotFoundError, PermissionError, IsADirectoryError, ...), with errno and filename set
and the library's message as strerror; where no subclass stands for the errno (EINVAL for a
FIFO or a device), the reason follows it: "Cannot open file f: Not a regular file". ADATA
samples as numpy arrays and
the raw log conversion are in diffchunks.adata.
"""

from diffchunks._core import Chunk, FormatError
from diffchunks import adata

__all__ = ["Chunk", "FormatError", "adata"]
