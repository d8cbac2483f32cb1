"""diffchunks.adata: the samples as numpy arrays and the conversion, against the programs."""

import csv
import os
import re
import signal
import subprocess
import threading
from pathlib import Path

import numpy
import pytest

from diffchunks import Chunk, FormatError, adata

from conftest import program

LOGS = [("kestrel-8ch.bin", "kestrel"), ("tamsin8.bin", "TAMSIN-8"), ("tamsin16-lowbank.bin", "Tamsin-16")]


@pytest.mark.parametrize("log, device", LOGS)
def test_convert_writes_what_ambrel_convert_writes(samples, tmp_path, log, device):
    ours = tmp_path / "ours.adata"
    summary = adata.convert(samples / log, device, ours)
    theirs = tmp_path / "theirs.adata"
    run = subprocess.run([program("ambrel-convert"), "-v", "-d", device, "-o", str(theirs), str(samples / log)],
                         check=True, capture_output=True, text=True)
    assert ours.read_bytes() == theirs.read_bytes()
    words, scans = map(int, re.search(r": (\d+) words, (\d+) scans", run.stdout).groups())
    assert (summary.words_converted, summary.scan_count, summary.words_left_out, summary.files_written) == (
        words, scans, 0, 1)


def test_convert_refuses_an_unknown_device(samples, tmp_path):
    with pytest.raises(ValueError, match="unknown device Falcon"):
        adata.convert(samples / "tamsin8.bin", "Falcon", tmp_path / "out.adata")
    with pytest.raises(FileNotFoundError, match="Cannot open file "):
        adata.convert(tmp_path / "missing.bin", "Kestrel", tmp_path / "out.adata")


def test_ctrl_c_stops_a_conversion_between_blocks_and_leaves_no_file(tmp_path):
    log = tmp_path / "long.bin"
    with open(log, "wb") as sparse:
        sparse.truncate(256 << 20)  # eight files of Kestrel words, far more than 50 ms of work
    interrupt = threading.Timer(0.05, os.kill, (os.getpid(), signal.SIGINT))
    interrupt.start()
    try:
        with pytest.raises(KeyboardInterrupt):
            adata.convert(log, "Kestrel", tmp_path / "long.adata", split=True)
    finally:
        interrupt.cancel()
    assert sorted(path.name for path in tmp_path.iterdir()) == ["long.bin"]


def columns_as_the_viewer_exports_them(path, tmp_path):
    table = tmp_path / "columns.csv"
    subprocess.run([program("adataview"), "--csv", str(table), str(path)], check=True)
    with open(table, newline="") as rows:
        reader = csv.reader(rows)
        assert next(reader) == ["sample_number", "channel", "range", "code"]
        return numpy.array([[int(field) for field in row] for row in reader], dtype=numpy.int64).reshape(-1, 4)


@pytest.mark.parametrize("log, device", LOGS)
def test_read_gives_the_columns_the_viewer_reads(samples, tmp_path, log, device):
    path = tmp_path / "log.adata"
    summary = adata.convert(samples / log, device, path)
    read = adata.read(path)
    expected = columns_as_the_viewer_exports_them(path, tmp_path)
    assert (read.code.dtype, read.range.dtype, read.channel.dtype, read.sample_number.dtype) == (
        numpy.int16, numpy.uint8, numpy.uint8, numpy.int64)
    assert numpy.array_equal(numpy.stack([read.sample_number, read.channel, read.range, read.code], axis=1), expected)
    assert read.scan_count == summary.scan_count and len(read) == summary.words_converted
    assert read.channels() == sorted(set(expected[:, 1].tolist()))
    first = read.channels()[0]
    assert numpy.array_equal(read.channel(first), expected[expected[:, 1] == first][:, 3])
    header = Chunk.load(path)
    assert read.range_texts[0] == header.header(b"Range0").decode()
    assert 6 not in read.range_texts or device.lower() == "kestrel"


def test_read_refuses_what_is_not_adata_with_the_viewers_message(tmp_path):
    path = tmp_path / "group.diff"
    Chunk(b"GROUP").save(path)
    viewer = subprocess.run([program("adataview"), "--csv", str(tmp_path / "x.csv"), str(path)],
                            capture_output=True, text=True)
    with pytest.raises(FormatError) as refused:
        adata.read(path)
    assert viewer.returncode == 1
    assert viewer.stderr.startswith("adataview: " + str(refused.value))
    with pytest.raises(OSError):
        adata.read(tmp_path / "missing.adata")


def test_the_readme_example_runs(samples, tmp_path, capsys):
    readme = (Path(__file__).parents[2] / "README.md").read_text()
    example = re.search(r"```python\n(.*?)```", readme, re.S).group(1)
    path = tmp_path / "kestrel-8ch.adata"
    adata.convert(samples / "kestrel-8ch.bin", "Kestrel", path)
    exec(example.replace("build/samples/kestrel-8ch.adata", str(path)), {})
    printed = capsys.readouterr().out.split("\n")
    assert printed[0] == str(adata.read(path).scan_count)


@pytest.mark.parametrize(
    "call",
    [
        lambda good, log, out: adata.read(str(good) + "\x00b"),
        lambda good, log, out: adata.read(os.fsencode(good) + b"\x00b"),
        lambda good, log, out: Chunk.load(str(good) + "\x00.bak"),
        lambda good, log, out: Chunk(b"ADATA").save(out + "\x00.bak"),
        lambda good, log, out: adata.convert(log + "\x00.bak", "Tamsin-8", out),
        lambda good, log, out: adata.convert(log, "Tamsin-8", out + "\x00.bak"),
    ],
    ids=["read", "read-bytes", "load", "save", "convert-source", "convert-output"],
)
def test_a_nul_in_a_path_is_refused_as_open_refuses_it(samples, tmp_path, call):
    good = tmp_path / "good.adata"
    log = str(samples / "tamsin8.bin")
    adata.convert(log, "Tamsin-8", good)
    out = str(tmp_path / "out.adata")
    with pytest.raises(ValueError) as python:
        open(out + "\x00.bak", "wb")
    with pytest.raises(ValueError) as ours:
        call(good, log, out)
    assert (type(ours.value), str(ours.value)) == (ValueError, str(python.value)) == (ValueError, "embedded null byte")
    assert [path.name for path in tmp_path.iterdir()] == ["good.adata"]
