"""diffchunks.adata.open_recording: lazy reads of a recording against the whole read."""

import os
import signal
import subprocess
import sys
import time
import warnings

import numpy
import pytest

from diffchunks import Chunk, FormatError, adata

from conftest import SCANS_OF_16_3_7, tamsin16_words, tie_as_a_part, tied_recording

# Words between two marks of a part's index: reads start from the mark before them.
MARK_STRIDE = 65536


def late_channel_log():
    """A part longer than several marks whose channel 13 appears only after the third."""
    return numpy.concatenate([tamsin16_words([0, 5, 2, 7, 1], 3 * MARK_STRIDE + 100),
                              tamsin16_words([13, 2, 5], 50_000)])


# Each recording as logs, one a part; a single log is a file alone.
RECORDINGS = {
    "one part": [tamsin16_words([4, 0, 9, 2], 5001)],
    "many parts, irregular channels, one empty, channels that appear late": [
        tamsin16_words(SCANS_OF_16_3_7, 1000), tamsin16_words([9, 10, 11, 0], 301), tamsin16_words([], 0),
        late_channel_log(), tamsin16_words([3], 1), tamsin16_words(range(16), 500)],
}


def one_file(folder, words):
    words.astype("<u4").tofile(folder / "log.bin")
    adata.convert(folder / "log.bin", "Tamsin-16", folder / "rec.adata")
    return folder / "rec.adata"


@pytest.fixture(params=list(RECORDINGS) + ["a log split by the conversion"])
def recording(request, tmp_path):
    if request.param not in RECORDINGS:
        return request.getfixturevalue("split_recording") / "long.2.adata"
    logs = RECORDINGS[request.param]
    return one_file(tmp_path, logs[0]) if len(logs) == 1 else tied_recording(tmp_path, "rec", logs)


def of_channel(whole, number):
    chosen = whole.channel.view(numpy.ndarray) == number
    return whole.code[chosen], whole.range[chosen]


def assert_slice(read, expected):
    code, range_code = expected
    assert (read.code.dtype, read.range.dtype) == (numpy.int16, numpy.uint8)
    assert numpy.array_equal(read.code, code) and numpy.array_equal(read.range, range_code)


def test_lazy_reads_equal_the_whole_read(recording):
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        whole = adata.read_recording(recording)
        lazy = adata.open_recording(recording)
    assert (lazy.parts, len(lazy), lazy.channels(), lazy.scan_count, lazy.range_texts) == (
        whole.parts, len(whole), whole.channels(), whole.scan_count, whole.range_texts)
    for number in whole.channels() + [200]:
        code, range_code = of_channel(whole, number)
        channel = lazy.channel(number)
        assert len(channel) == len(code)
        assert_slice(channel[:], (code, range_code))
        # Around each part's first sample of the channel, and around the marks.
        first_samples = [numpy.count_nonzero(whole.channel[:part.first_sample] == number) for part in whole.parts]
        for edge in first_samples + list(range(MARK_STRIDE // 5, len(code), MARK_STRIDE // 5)):
            for start, stop in [(edge - 1, edge + 1), (edge, edge + 3), (max(edge - 2, 0), edge)]:
                assert_slice(channel[start:stop], (code[start:stop], range_code[start:stop]))
        chunks = list(channel.chunks(7777))
        assert all(len(chunk.code) == 7777 for chunk in chunks[:-1])
        assert_slice(adata.ChannelSlice(*(numpy.concatenate(column) for column in zip(*chunks))) if chunks
                     else channel[0:0], (code, range_code))
    frame = whole.to_dataframe()
    for part in whole.parts:
        for start, stop in [(part.first_sample - 3, part.first_sample + 2), (part.first_sample, None)]:
            start = max(start, 0)
            assert lazy.to_dataframe(start, stop).equals(frame.iloc[start:stop])
    assert lazy.to_dataframe().equals(frame)


# The words carry range 6 too, which the Tamsin header does not name: NaN in both.
@pytest.mark.filterwarnings("ignore::diffchunks.adata.NoVoltsWarning")
def test_lazy_volts_equal_the_whole_reads(recording):
    whole = adata.read_recording(recording)
    lazy = adata.open_recording(recording)
    assert lazy.range_scales == whole.range_scales
    for number in whole.channels() + [200]:
        volts = whole.volts(number)
        channel = lazy.channel(number)
        assert numpy.array_equal(channel.volts(), volts, equal_nan=True)
        for start, stop in [(0, 1), (-5, None), (MARK_STRIDE - 3, MARK_STRIDE + 3), (len(volts) - 2, len(volts) + 9)]:
            assert numpy.array_equal(channel.volts(start, stop), volts[start:stop], equal_nan=True)


# Slices follow numpy's (and list's) rules; an index past either end raises IndexError.
@pytest.mark.parametrize("key", [
    slice(None), slice(-5, None), slice(None, -3), slice(10**12, None), slice(-10**12, 5), slice(5, 2),
    slice(None, None, 7), slice(None, None, -3), slice(3000, 10, -4), slice(-1, None, -1), 0, 17, -1, -2500])
def test_slices_and_indexes_follow_numpys_rules(tmp_path, key):
    path = one_file(tmp_path, tamsin16_words([4, 0, 9, 2], 10_001))
    code, range_code = of_channel(adata.read(path), 0)
    read = adata.open_recording(path).channel(0)[key]
    if isinstance(key, slice):
        assert_slice(read, (code[key], range_code[key]))
    else:
        assert read == (code[key], range_code[key])


def test_what_is_no_sample_or_channel_is_refused(tmp_path):
    lazy = adata.open_recording(one_file(tmp_path, tamsin16_words([4, 0, 9, 2], 100)))
    channel = lazy.channel(0)
    for index in [len(channel), -len(channel) - 1]:
        with pytest.raises(IndexError):
            channel[index]
    with pytest.raises(IndexError):
        lazy.channel(1)[0]
    with pytest.raises(ValueError):
        list(channel.chunks(0))
    for number in [256, -1]:
        with pytest.raises(ValueError, match="0 to 255"):
            lazy.channel(number)


def test_a_part_changed_after_opening_fails_its_reads_naming_it(three_files):
    lazy = adata.open_recording(three_files / "rec.adata")
    whole = adata.read_recording(three_files / "rec.adata")
    second = three_files / "rec.2.adata"
    chunk = Chunk.load(second)
    chunk.data = bytes(chunk.data)[4:] + bytes(chunk.data)[:4]
    chunk.save(second)
    with pytest.raises(FormatError, match="^" + str(second) + " changed while its recording was read$"):
        lazy.channel(9)[:]
    with pytest.raises(FormatError, match=" changed while its recording was read$"):
        lazy.to_dataframe(990, 1010)
    # What the other parts hold is still read.
    assert_slice(lazy.channel(15)[:5], tuple(column[:5] for column in of_channel(whole, 15)))


def test_open_recording_warns_as_read_recording_does(samples, tmp_path):
    adata.convert(samples / "tamsin16-full.bin", "Tamsin-16", tmp_path / "rec.adata")
    adata.convert(samples / "kestrel-8ch.bin", "Kestrel", tmp_path / "rec.2.adata")
    with pytest.warns(UserWarning) as whole:
        adata.read_recording(tmp_path / "rec.adata")
    with pytest.warns(UserWarning) as lazy:
        opened = adata.open_recording(tmp_path / "rec.adata")
    assert [str(w.message) for w in lazy] == [str(w.message) for w in whole] and lazy[0].filename == __file__
    assert opened.parts == [adata.Part(str(tmp_path / "rec.adata"), 0)]
    with pytest.raises(FileNotFoundError):
        adata.open_recording(tmp_path / "missing.adata")


def sparse_adata(path, data_bytes):
    """An ADATA file whose data are data_bytes zero bytes, written sparse: a large recording made
    at once and read fast."""
    chunk = Chunk(b"ADATA")
    chunk.add_header(b"ScanCt", b"$1")
    head = bytearray(chunk.to_bytes())
    head[4:8] = (int.from_bytes(head[4:8], "little") + data_bytes).to_bytes(4, "little")
    with open(path, "wb") as file:
        file.write(head)
        file.truncate(len(head) + data_bytes)


READER = """
import sys
from diffchunks import adata
print("reading", flush=True)
try:
    {call}
except KeyboardInterrupt:
    print("interrupted", flush=True)
    raise
print("finished", flush=True)
"""


# Ctrl-C ends a long read within a piece of it; the bound here is generous, for busy machines
# (the benchmark measures how soon).
@pytest.mark.parametrize("call", [
    "adata.read_recording(sys.argv[1])",
    "adata.open_recording(sys.argv[1])",
    # Channel 0 holds every word: its slice reads the whole file again.
    "recording = adata.open_recording(sys.argv[1]); print('opened', flush=True); recording.channel(0)[:]",
], ids=["read_recording", "open_recording", "channel slice"])
def test_ctrl_c_ends_a_long_read_with_keyboard_interrupt(tmp_path, call):
    path = tmp_path / "large.adata"
    sparse_adata(path, 1 << 31)
    child = subprocess.Popen([sys.executable, "-c", READER.format(call=call), str(path)], stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, text=True, env=dict(os.environ))
    assert child.stdout.readline() == "reading\n"
    if "opened" in call:
        assert child.stdout.readline() == "opened\n"
    time.sleep(0.2)
    interrupted = time.monotonic()
    child.send_signal(signal.SIGINT)
    out, err = child.communicate(timeout=60)
    assert time.monotonic() - interrupted < 10
    assert out == "interrupted\n" and err.rstrip().endswith("KeyboardInterrupt")
    assert child.returncode != 0


def test_a_part_tied_late_is_read_alone_by_both(samples, tmp_path):
    adata.convert(samples / "tamsin8.bin", "Tamsin-8", tmp_path / "rec.adata")
    tie_as_a_part(tmp_path / "rec.adata", 2, 2)
    with pytest.warns(UserWarning, match="not its first part"):
        lazy = adata.open_recording(tmp_path / "rec.adata")
    assert_slice(lazy.channel(0)[:], of_channel(adata.read(tmp_path / "rec.adata"), 0))
