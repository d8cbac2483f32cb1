"""diffchunks.adata: volts from the range texts, and seconds from a rate the caller gives."""

import shutil
import warnings

import numpy
import pytest

from diffchunks import Chunk, adata

# Both ends of the code range, around zero and between: the lowest code is a span's minimum,
# the highest its maximum.
CODES = numpy.array([-32768, -32767, -26347, -1, 0, 1, 1000, 32766, 32767], dtype=numpy.int16)
RANGE_CODES = 16

# A log of each device's, converted for the device's own header.
DEVICES = {"Kestrel": ("kestrel-8ch.bin", "Kestrel"), "Tamsin": ("tamsin8.bin", "Tamsin-8")}


def every_range_words(codes):
    """A scan of channels 0 to 15 for each code, channel k on range code k."""
    channel = numpy.tile(numpy.arange(RANGE_CODES, dtype=numpy.uint32), len(codes))
    code = numpy.repeat(codes, RANGE_CODES).view(numpy.uint16).astype(numpy.uint32)
    return code | channel << 20 | channel << 24


@pytest.fixture(scope="session")
def device_files(samples, tmp_path_factory):
    """For each device, a file with its header whose channel k holds CODES on range code k."""
    folder = tmp_path_factory.mktemp("volts")
    files = {}
    for name, (log, device) in DEVICES.items():
        path = folder / f"{name}.adata"
        adata.convert(samples / log, device, path)
        chunk = Chunk.load(path)
        chunk.data = every_range_words(CODES).astype("<u4").tobytes()
        chunk.save(path)
        files[name] = path
    return files


@pytest.mark.parametrize("device, code, text, minimum, maximum", [
    ("Kestrel", 0, "0 10 V", 0, 10), ("Kestrel", 1, "10 V", -10, 10), ("Kestrel", 2, "0 5 V", 0, 5),
    ("Kestrel", 3, "5 V", -5, 5), ("Kestrel", 4, "0 2 V", 0, 2), ("Kestrel", 5, "2 V", -2, 2),
    ("Kestrel", 6, "0 1 V", 0, 1), ("Kestrel", 7, "1 V", -1, 1),
    ("Tamsin", 0, "24.576 V", -24.576, 24.576), ("Tamsin", 1, "10.24 V", -10.24, 10.24),
    ("Tamsin", 2, "5.12 V", -5.12, 5.12), ("Tamsin", 3, "2.56 V", -2.56, 2.56),
    ("Tamsin", 4, "1.28 V", -1.28, 1.28), ("Tamsin", 5, "0.64 V", -0.64, 0.64),
    ("Tamsin", 7, "20.48 V", -20.48, 20.48),
])
def test_volts_spread_the_codes_linearly_over_the_span_the_range_text_names(
        device_files, device, code, text, minimum, maximum):
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        read = adata.read(device_files[device])
        volts = read.volts(code)
        lazy = adata.open_recording(device_files[device]).channel(code).volts()
    assert read.range_texts[code] == text
    assert volts.dtype == numpy.float64
    assert volts.tolist() == pytest.approx(
        [minimum + (c + 32768) * (maximum - minimum) / 65535 for c in CODES.tolist()], rel=1e-12, abs=1e-12)
    assert (volts[0], volts[-1]) == pytest.approx((minimum, maximum), rel=1e-15, abs=1e-15)
    # To the bit, the double arithmetic of every reader: code * scale + offset.
    scale, offset = read.range_scales[code]
    assert volts.tobytes() == (CODES.astype(numpy.float64) * scale + offset).tobytes()
    assert lazy.tobytes() == volts.tobytes()


def copy_with_range_text(device_files, device, tmp_path, code, text):
    path = tmp_path / "changed.adata"
    shutil.copy(device_files[device], path)
    if text is not None:
        chunk = Chunk.load(path)
        chunk.set_header(f"Range{code}".encode(), text.encode())
        chunk.save(path)
    return path


@pytest.mark.parametrize("device, code, text, warning", [
    ("Kestrel", 9, None, "range 9 has no text, so its samples have no volts"),
    ("Kestrel", 15, None, "range 15 has no text, so its samples have no volts"),
    ("Tamsin", 6, None, "range 6 has no text, so its samples have no volts"),  # no "Range6" in its header
    ("Kestrel", 2, "about 5 V",
     'range 2 ("about 5 V") is not "MIN MAX V" or "MAX V", so its samples have no volts'),
], ids=["kestrel-9", "kestrel-15", "tamsin-6", "unreadable text"])
def test_a_range_without_volts_gives_nan_and_one_warning_that_says_why(
        device_files, tmp_path, device, code, text, warning):
    path = copy_with_range_text(device_files, device, tmp_path, code, text)
    read = adata.read(path)
    lazy = adata.open_recording(path)
    for volts_of in (lambda: read.volts(code), lambda: lazy.channel(code).volts(),
                     lambda: lazy.channel(code).volts(3, 5)):
        with pytest.warns(adata.NoVoltsWarning) as warned:
            volts = volts_of()
        assert [str(w.message) for w in warned] == [warning]
        assert warned[0].filename == __file__
        assert len(volts) > 0 and numpy.isnan(volts).all()
    assert code not in read.range_scales


@pytest.mark.parametrize("whole", [True, False], ids=["read", "open_recording"])
def test_the_frames_volts_column_is_each_channels_volts_with_one_warning_a_range(device_files, whole):
    path = device_files["Kestrel"]
    read = adata.read(path)
    with pytest.warns(adata.NoVoltsWarning) as warned:
        frame = read.to_dataframe(volts=True) if whole else adata.open_recording(path).to_dataframe(volts=True)
    assert [str(w.message) for w in warned] == [
        f"range {code} has no text, so its samples have no volts" for code in range(8, RANGE_CODES)]
    assert all(w.filename == __file__ for w in warned)
    assert list(frame.columns) == ["sample_number", "channel", "range", "code", "volts"]
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", adata.NoVoltsWarning)
        for number in read.channels():
            assert numpy.array_equal(frame.volts[frame.channel == number].to_numpy(), read.volts(number),
                                     equal_nan=True)
    assert numpy.isnan(frame.volts).to_numpy().tolist() == (read.range >= 8).tolist()


def test_volts_of_a_channel_not_present_are_empty_and_a_channel_is_0_to_255(device_files):
    read = adata.read(device_files["Kestrel"])
    assert read.volts(200).tolist() == []
    for number in (256, -1):
        with pytest.raises(ValueError, match="0 to 255"):
            read.volts(number)


@pytest.mark.parametrize("rate", [2500, 0.5, numpy.float32(1e6)], ids=["int", "below 1 Hz", "numpy"])
def test_a_rate_gives_every_row_its_time_in_seconds(three_files, rate):
    path = three_files / "rec.adata"
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", adata.NoVoltsWarning)  # the Tamsin header names no range 6
        read = adata.read_recording(path, rate=rate)
        frame = read.to_dataframe(volts=True)
        lazy = adata.open_recording(path, rate=rate)
        lazy_frames = [(start, stop, lazy.to_dataframe(start, stop, volts=True))
                       for start, stop in [(0, 10), (995, 1010), (1290, 1310), (1301, None)]]
    assert read.rate == lazy.rate == float(rate)
    assert list(frame.columns) == ["sample_number", "time", "channel", "range", "code", "volts"]
    assert frame.time.dtype == numpy.float64
    # The n-th sample of a channel, counted through all the parts, is n / rate seconds in.
    for number in read.channels():
        times = frame.time[frame.channel == number].to_numpy()
        assert times.tolist() == (numpy.arange(len(times)) / float(rate)).tolist()
    for start, stop, part in lazy_frames:
        assert part.equals(frame.iloc[start:stop])
    assert list(adata.read(path, rate=rate).to_dataframe().columns) == [
        "sample_number", "time", "channel", "range", "code"]


@pytest.mark.parametrize("rate, raised", [
    (0, ValueError), (-1000.0, ValueError), (float("nan"), ValueError), (float("inf"), ValueError),
    (float("-inf"), ValueError), ("1000", TypeError), (True, TypeError),
])
@pytest.mark.parametrize("reader", [adata.read, adata.read_recording, adata.open_recording],
                         ids=["read", "read_recording", "open_recording"])
def test_a_rate_that_is_no_positive_finite_number_is_refused(device_files, reader, rate, raised):
    with pytest.raises(raised, match=f"^rate {rate!r}: a sample rate is a "):
        reader(device_files["Kestrel"], rate=rate)
