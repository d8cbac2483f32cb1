"""diffchunks.adata: the samples as numpy arrays and the conversion, against the programs."""

import csv
import errno
import os
import re
import signal
import subprocess
import sys
import threading
import warnings
from pathlib import Path

import numpy
import pytest

from diffchunks import Chunk, FormatError, adata

from conftest import SCANS_OF_16_3_7, SPLIT_LOG_WORDS, program, tamsin16_words, tie_as_a_part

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


def test_convert_tells_what_the_log_held_and_warns_of_words_the_device_cannot_have(tmp_path):
    # A Tamsin-16 log given as a Tamsin-8's: its first word sets the channel high bit, so
    # channel 11 is kept whole; its second carries range code 6, which no Tamsin has; three
    # bytes follow its last whole word.
    log = tmp_path / "t16.bin"
    log.write_bytes(numpy.array([0x00B50012, 0x00360012], dtype="<u4").tobytes() + b"\x01\x02\x03")
    with pytest.warns(UserWarning) as warned:
        summary = adata.convert(log, "Tamsin-8", tmp_path / "t16.adata")
    assert [str(warning.message) for warning in warned] == [
        str(log) + ": some words cannot be a Tamsin-8's: channel 11, which a Tamsin-8 does not have; "
        "range code 6, for which a Tamsin-8 has no range"]
    assert (summary.channels, summary.range_codes, summary.bytes_left_out) == ([3, 11], [5, 6], 3)
    assert (tmp_path / "t16.adata").is_file()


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


def test_every_read_names_a_raw_log_as_no_adata_file(tmp_path):
    # Two Kestrel words: read as a chunk, the second would claim a payload of 135290304 bytes.
    log = tmp_path / "run.bin"
    log.write_bytes(numpy.array([0x08301234, 0x08105DC0], dtype="<u4").tobytes())
    for read in (adata.read, adata.read_recording, adata.open_recording):
        with pytest.raises(FormatError) as refused:
            read(log)
        assert str(refused.value) == (str(log) + " is not an ADATA file: it looks like a raw device log; "
                                      "convert it with Ambrel (ambrel-convert) first")


# A name that is no regular file raises the OSError of its kind, as a missing one does; where
# no subclass names the reason, strerror ends in the programs' words for it.
@pytest.mark.parametrize("kind, raised, number, reason", [
    ("folder", IsADirectoryError, errno.EISDIR, ""),
    ("fifo", OSError, errno.EINVAL, ": Not a regular file"),
    ("device", OSError, errno.EINVAL, ": Not a regular file"),
])
def test_read_refuses_what_is_not_a_regular_file_with_the_os_error_of_its_kind(
        tmp_path, kind, raised, number, reason):
    if kind == "folder":
        path = str(tmp_path)
    elif kind == "fifo":
        path = str(tmp_path / "fifo.adata")
        os.mkfifo(path)
    else:
        path = os.devnull
    with pytest.raises(OSError) as refused:
        adata.read(path)
    assert type(refused.value) is raised
    assert refused.value.errno == number
    assert refused.value.strerror == "Cannot open file " + path + reason
    assert refused.value.filename == path
    viewer = subprocess.run([program("adataview"), "--csv", "-", path], capture_output=True, text=True)
    assert viewer.stderr == "adataview: Cannot open file " + path + ": Not a regular file.\n"


# The split recording's words carry range 6 too, which the Tamsin header does not name.
@pytest.mark.filterwarnings("ignore::diffchunks.adata.NoVoltsWarning")
def test_the_readme_example_runs(samples, split_recording, tmp_path, capsys):
    readme = (Path(__file__).parents[2] / "README.md").read_text()
    example = re.search(r"```python\n(.*?)```", readme, re.S).group(1)
    path = tmp_path / "kestrel-8ch.adata"
    adata.convert(samples / "kestrel-8ch.bin", "Kestrel", path)
    first, second = (str(split_recording / name) for name in ("long.adata", "long.2.adata"))
    exec(example.replace("build/samples/kestrel-8ch.adata", str(path))
         .replace("build/samples/tamsin16-long.2.adata", second), {})
    out = capsys.readouterr().out
    printed = out.split("\n")
    assert printed[0] == str(adata.read(path).scan_count)
    assert str(adata.read(path).volts(0)[:8]) in out
    assert f"{first} 0" in printed and f"{second} {len(adata.read(first))}" in printed
    whole = adata.read_recording(second)
    channel3 = whole.channel.view(numpy.ndarray) == 3
    assert f"{numpy.count_nonzero(channel3)} {whole.code[channel3][-5:]} {whole.range[channel3][-5:]}" in printed
    assert str(whole.volts(3)[-5:]) in out
    assert printed[-5].split() == ["sample_number", "time", "channel", "range", "code", "volts"]
    last = adata.read(path).sample_number[-1]
    assert int(printed[-2].split()[1]) == last and float(printed[-2].split()[2]) == last / 1000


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


def joined_as_expected(paths):
    """Each file read alone and joined here, with the sample numbers counted per channel anew."""
    alone = [adata.read(path) for path in paths]
    code, range_code, channel = (numpy.concatenate([getattr(part, name) for part in alone])
                                 for name in ("code", "range", "channel"))
    sample_number = numpy.empty(len(channel), dtype=numpy.int64)
    for number in numpy.unique(channel):
        of_channel = channel == number
        sample_number[of_channel] = numpy.arange(numpy.count_nonzero(of_channel))
    starts = numpy.cumsum([0] + [len(part) for part in alone[:-1]])
    parts = [adata.Part(str(path), int(start)) for path, start in zip(paths, starts)]
    return code, range_code, channel, sample_number, parts, sum(part.scan_count for part in alone), alone[0]


@pytest.mark.parametrize("recording, files, named", [
    ("split_recording", ["long.adata", "long.2.adata"], "long.adata"),
    ("split_recording", ["long.adata", "long.2.adata"], "long.2.adata"),
    ("three_files", ["rec.adata", "rec.2.adata", "rec.3.adata"], "rec.adata"),
    ("three_files", ["rec.adata", "rec.2.adata", "rec.3.adata"], "rec.3.adata"),
])
def test_read_recording_joins_the_parts_from_any_of_them(request, recording, files, named):
    folder = request.getfixturevalue(recording)
    code, range_code, channel, sample_number, parts, scan_count, first = joined_as_expected(
        [folder / name for name in files])
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        read = adata.read_recording(str(folder / named))
    assert read.parts == parts
    assert (read.code.dtype, read.range.dtype, read.channel.dtype, read.sample_number.dtype) == (
        numpy.int16, numpy.uint8, numpy.uint8, numpy.int64)
    assert numpy.array_equal(read.code, code) and numpy.array_equal(read.range, range_code)
    assert numpy.array_equal(read.channel, channel) and numpy.array_equal(read.sample_number, sample_number)
    assert (read.scan_count, read.range_texts) == (scan_count, first.range_texts)
    assert numpy.array_equal(read.channel(9), code[channel == 9])
    # The later parts count each channel from 0 on their own; the recording goes on.
    assert adata.read(folder / files[1]).sample_number[0] == 0 < read.sample_number[parts[1].first_sample]


def test_a_split_recording_holds_every_word_of_the_log(split_recording):
    words = tamsin16_words(SCANS_OF_16_3_7, SPLIT_LOG_WORDS)
    read = adata.read_recording(split_recording / "long.adata")
    assert numpy.array_equal(read.code, ((words & 0xFFFF) ^ 0x8000).astype(numpy.uint16).view(numpy.int16))
    assert numpy.array_equal(read.range, words >> 16 & 0xF)
    assert numpy.array_equal(read.channel, words >> 20 & 0xF)
    assert read.scan_count == adata.read(split_recording / "long.adata").scan_count + adata.read(
        split_recording / "long.2.adata").scan_count


@pytest.mark.parametrize("as_given", [str, Path, os.fsencode], ids=["str", "PathLike", "bytes"])
def test_a_file_alone_is_a_recording_of_one_part(samples, tmp_path, as_given):
    path = tmp_path / "alone.adata"
    adata.convert(samples / "tamsin8.bin", "Tamsin-8", path)
    name = os.fspath(as_given(str(path)))
    for read in (adata.read(as_given(str(path))), adata.read_recording(as_given(str(path)))):
        assert read.parts == [adata.Part(name, 0)] and type(read.parts[0].file_name) is type(name)
    assert numpy.array_equal(adata.read_recording(path).sample_number, adata.read(path).sample_number)


def test_read_recording_gives_the_part_names_as_bytes_for_bytes(split_recording):
    read = adata.read_recording(os.fsencode(split_recording / "long.2.adata"))
    assert [part.file_name for part in read.parts] == [
        os.fsencode(split_recording / "long.adata"), os.fsencode(split_recording / "long.2.adata")]


@pytest.mark.parametrize("named", ["rec.adata", "rec.2.adata"])
@pytest.mark.parametrize("tied, why", [
    (False, "it is not tied to {first} by a split"),
    (True, "its header entries differ from the first part's")])
def test_a_later_file_that_does_not_belong_ends_the_recording_with_a_warning(samples, tmp_path, named, tied, why):
    adata.convert(samples / "tamsin16-full.bin", "Tamsin-16", tmp_path / "rec.adata")
    adata.convert(samples / "kestrel-8ch.bin", "Kestrel", tmp_path / "rec.2.adata")
    adata.convert(samples / "tamsin16-full.bin", "Tamsin-16", tmp_path / "rec.3.adata")
    if tied:
        for part, name in enumerate(["rec.adata", "rec.2.adata", "rec.3.adata"], start=1):
            tie_as_a_part(tmp_path / name, part, 3)
    with pytest.warns(UserWarning) as warned:
        read = adata.read_recording(tmp_path / named)
    first, second = str(tmp_path / "rec.adata"), str(tmp_path / "rec.2.adata")
    assert [str(warning.message) for warning in warned] == [
        f"The recording of {first} ends before {second}: " + why.format(first=first)]
    assert warned[0].filename == __file__
    assert read.parts == [adata.Part(str(tmp_path / named), 0)]
    assert numpy.array_equal(read.code, adata.read(tmp_path / named).code)


def test_to_dataframe_gives_the_viewers_csv_columns(samples, tmp_path):
    path = tmp_path / "log.adata"
    adata.convert(samples / "tamsin16-full.bin", "Tamsin-16", path)
    read = adata.read(path)
    frame = read.to_dataframe()
    assert list(frame.columns) == ["sample_number", "channel", "range", "code"]
    assert list(frame.dtypes) == [numpy.int64, numpy.uint8, numpy.uint8, numpy.int16]
    # Not copied: the frame is made over the arrays themselves (to_numpy of the whole frame copies).
    assert all(numpy.shares_memory(frame[name].to_numpy(), column) for name, column in [
        ("sample_number", read.sample_number), ("channel", read.channel), ("range", read.range), ("code", read.code)])
    assert numpy.array_equal(frame.to_numpy(), columns_as_the_viewer_exports_them(path, tmp_path))


def test_to_dataframe_without_pandas_names_the_package(samples, tmp_path, monkeypatch):
    path = tmp_path / "log.adata"
    adata.convert(samples / "tamsin8.bin", "Tamsin-8", path)
    monkeypatch.setitem(sys.modules, "pandas", None)  # import pandas then fails
    with pytest.raises(ImportError, match="install python3-pandas"):
        adata.read(path).to_dataframe()
    with pytest.raises(ImportError, match="^Recording.to_dataframe needs pandas: install python3-pandas"):
        adata.open_recording(path).to_dataframe(0, 10)
