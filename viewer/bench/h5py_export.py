"""h5py_export.py RECORDING OUT.h5: the file adataview --hdf5 writes, as a Python script writes it
with the tools at hand: the recording read whole by adata.read_recording, each channel's samples
picked out with numpy and written with h5py into datasets of the same types, chunks, shuffle and
deflate level, the first part's header entries as attributes, each part's ScanCt and name."""

import os
import sys

import h5py
import numpy

from diffchunks import Chunk, adata

CHUNK = 1 << 16
LEVEL = 1
TIE = {b"ScanCt", b"SplitPart", b"SplitFinal"}


def main(path, out):
    samples = adata.read_recording(path)
    channel = samples.channel.view(numpy.ndarray)
    # Chunk.load reads a whole part; its header is all that is wanted of it.
    heads = [Chunk.load(part.file_name).headers for part in samples.parts]
    with h5py.File(out, "w") as file:
        for name, value in heads[0]:
            if name not in TIE and name.decode() not in file.attrs:
                file.attrs[name.decode()] = value.decode()
        for n in numpy.unique(channel):
            mine = channel == n
            group = file.create_group(f"channel_{n}")
            group.attrs["channel"] = numpy.uint8(n)
            for name, values in (("code", samples.code[mine]), ("range", samples.range[mine]),
                                 ("sample_number", samples.sample_number[mine].astype(numpy.uint64))):
                group.create_dataset(name, data=values, chunks=(CHUNK,), maxshape=(None,), shuffle=True,
                                     compression="gzip", compression_opts=LEVEL)
        text = h5py.string_dtype()
        file.create_dataset("ScanCt", data=[dict(head)[b"ScanCt"].decode() for head in heads], dtype=text)
        file.create_dataset("source_files", data=[os.path.basename(part.file_name) for part in samples.parts],
                            dtype=text)


if __name__ == "__main__":
    main(*sys.argv[1:])
