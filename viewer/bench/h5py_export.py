"""h5py_export.py RECORDING OUT.h5: the file adataview --hdf5 writes, as a Python script writes it
with the tools at hand: the recording read whole by adata.read_recording, each channel's samples
picked out with numpy and written with h5py into datasets of the same types, chunks, shuffle and
deflate level, in groups that keep their order, the first part's header entries as attributes,
each channel's units and range attributes, each part's ScanCt, as text and as a number, and name.
The range attributes are as large as the export's, but NaN: the module gives a channel's volts,
not each range's scale, and their 32 numbers a channel cost the same whatever they hold."""

import os
import sys

import h5py
import numpy

from diffchunks import Chunk, adata

CHUNK = 1 << 16
LEVEL = 1
TIE = {b"ScanCt", b"SplitPart", b"SplitFinal"}
RANGE_CODES = 16


def link_order(properties):
    """Creation properties whose group lists its links in the order they were made, as the
    export's do (h5py's track_order would track the attributes' order too)."""
    created = h5py.h5p.create(properties)
    created.set_link_creation_order(h5py.h5p.CRT_ORDER_TRACKED | h5py.h5p.CRT_ORDER_INDEXED)
    return created


def main(path, out):
    samples = adata.read_recording(path)
    channel = samples.channel.view(numpy.ndarray)
    # Chunk.load reads a whole part; its header is all that is wanted of it.
    heads = [Chunk.load(part.file_name).headers for part in samples.parts]
    with h5py.File(h5py.h5f.create(out.encode(), fcpl=link_order(h5py.h5p.FILE_CREATE))) as file:
        for name, value in heads[0]:
            if name not in TIE and name.decode() not in file.attrs:
                file.attrs[name.decode()] = value.decode()
        for n in numpy.unique(channel):
            mine = channel == n
            group = h5py.Group(h5py.h5g.create(file.id, f"channel_{n}".encode(),
                                               gcpl=link_order(h5py.h5p.GROUP_CREATE)))
            group.attrs["channel"] = numpy.uint8(n)
            group.attrs["units"] = "V"
            group.attrs["range_scale"] = numpy.full(RANGE_CODES, numpy.nan)
            group.attrs["range_offset"] = numpy.full(RANGE_CODES, numpy.nan)
            for name, values in (("code", samples.code[mine]), ("range", samples.range[mine]),
                                 ("sample_number", samples.sample_number[mine].astype(numpy.uint64))):
                group.create_dataset(name, data=values, chunks=(CHUNK,), maxshape=(None,), shuffle=True,
                                     compression="gzip", compression_opts=LEVEL)
        text = h5py.string_dtype()
        scan_counts = [dict(head)[b"ScanCt"].decode() for head in heads]
        file.create_dataset("ScanCt", data=scan_counts, dtype=text)
        file.create_dataset("scan_count", data=[int(count[1:], 16) for count in scan_counts], dtype=numpy.uint32)
        file.create_dataset("source_files", data=[os.path.basename(part.file_name) for part in samples.parts],
                            dtype=text)


if __name__ == "__main__":
    main(*sys.argv[1:])
