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
        assert list(file["/"].keys()) == groups + ["ScanCt", "scan_count", "source_files"]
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


def test_hdf5_lists_channels_in_order_with_their_volts_and_times(samples, tmp_path):
    """Sixteen channels: channel_10 comes after channel_9, as for every reader that lists the
    groups in the order they were made; each group's attributes turn its codes into volts in
    one line, those the --volts dataset holds, the CSV's and the module's; its time axis is a
    dimension scale."""
    part = tmp_path / "full.adata"
    adata.convert(samples / "tamsin16-full.bin", "Tamsin-16", part)
    export, csv = tmp_path / "full.h5", tmp_path / "full.csv"
    subprocess.run([program("adataview"), "--hdf5", str(export), "--csv", str(csv), "--volts", "--rate", "1000",
                    str(part)], check=True)

    rows = numpy.genfromtxt(csv, delimiter=",", names=True)
    read = adata.read(part)
    with h5py.File(export, "r") as file:
        # h5py before 3.12 lists a reopened File's own links by name (h5py pull request 2410),
        # those of its root group as the group lists them.
        root = file["/"]
        assert list(root.keys()) == [f"channel_{n}" for n in range(16)] + ["ScanCt", "scan_count", "source_files"]
        assert list(file["scan_count"]) == [int(Chunk.load(part).header(b"ScanCt")[1:], 16)]
        for n in range(16):
            group = file[f"channel_{n}"]
            assert group.attrs["units"] == "V"
            code, range_code = group["code"][:], group["range"][:]
            volts = code * group.attrs["range_scale"][range_code] + group.attrs["range_offset"][range_code]
            assert group["volts"].dtype == numpy.float32
            numpy.testing.assert_array_equal(group["volts"][:], volts.astype(numpy.float32))
            numpy.testing.assert_array_equal(rows["volts"][rows["channel"] == n], volts)
            numpy.testing.assert_array_equal(read.volts(n), volts)
            assert group.attrs["time_step"] == 0.001
            numpy.testing.assert_array_equal(group["time"][:], group["sample_number"][:] / 1000)
            assert group["code"].dims[0][0] == group["time"]
