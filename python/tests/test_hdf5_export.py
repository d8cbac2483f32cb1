"""adataview --hdf5 read back with h5py, against the columns the module reads from the parts."""

import subprocess

import h5py
import numpy

from diffchunks import Chunk, adata

from conftest import program


def long_recording(samples, tmp_path):
    """A Tamsin-16 log of 40 MiB converted with --split: two parts."""
    log = tmp_path / "long.bin"
    take = (samples / "tamsin16-lowbank.bin").read_bytes()
    log.write_bytes(take * ((40 << 20) // len(take)))
    adata.convert(log, "Tamsin-16", tmp_path / "long.adata", split=True)
    return [tmp_path / "long.adata", tmp_path / "long.2.adata"]


def test_hdf5_holds_each_channel_of_the_whole_recording(samples, tmp_path):
    parts = long_recording(samples, tmp_path)
    assert all(part.exists() for part in parts) and not (tmp_path / "long.3.adata").exists()
    export = tmp_path / "long.h5"
    subprocess.run([program("adataview"), "--hdf5", str(export), str(parts[1])], check=True)

    read = [adata.read(part) for part in parts]
    code = numpy.concatenate([samples.code for samples in read])
    range_code = numpy.concatenate([samples.range for samples in read])
    channel = numpy.concatenate([samples.channel.view(numpy.ndarray) for samples in read])
    with h5py.File(export, "r") as file:
        groups = [f"channel_{n}" for n in numpy.unique(channel)]
        assert sorted(file.keys()) == sorted(groups + ["ScanCt", "source_files"])
        for n in numpy.unique(channel):
            group = file[f"channel_{n}"]
            mine = channel == n
            assert group.attrs["channel"] == n
            assert group["code"].dtype == numpy.int16 and group["range"].dtype == numpy.uint8
            assert group["sample_number"].dtype == numpy.uint64
            numpy.testing.assert_array_equal(group["code"][:], code[mine])
            numpy.testing.assert_array_equal(group["range"][:], range_code[mine])
            numpy.testing.assert_array_equal(group["sample_number"][:], numpy.arange(mine.sum()))
            assert group["code"].compression == "gzip" and group["code"].shuffle
            assert group["code"].chunks is not None
        assert file.attrs["Ver"] == "100"
        assert file.attrs["EncodingFlags"] == "00000000FFFFFFFF"
        assert file.attrs["Range1"] == "10.24 V"
        assert "ScanCt" not in file.attrs and "source_files" not in file.attrs
        assert list(file["ScanCt"].asstr()) == [Chunk.load(part).header(b"ScanCt").decode() for part in parts]
        assert list(file["source_files"].asstr()) == ["long.adata", "long.2.adata"]


def test_hdf5_names_the_files_in_utf8(samples, tmp_path):
    part = tmp_path / "mesure-\u00e9t\u00e9.adata"
    adata.convert(samples / "kestrel-8ch.bin", "Kestrel", part)
    export = tmp_path / "mesure.h5"
    subprocess.run([program("adataview"), "--hdf5", str(export), str(part)], check=True)
    with h5py.File(export, "r") as file:
        assert list(file["source_files"].asstr()) == [part.name]
