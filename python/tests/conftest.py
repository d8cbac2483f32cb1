"""Sample logs converted by the project's own programs, and recordings made of them, for the
tests of the binding."""

import os
import subprocess

import numpy
import pytest

from diffchunks import Chunk, adata

BIN = os.environ.get("DIFFCHUNKS_TEST_BIN", "")


def program(name):
    return os.path.join(BIN, name)


@pytest.fixture(scope="session")
def samples(tmp_path_factory):
    folder = tmp_path_factory.mktemp("samples")
    subprocess.run([program("make-samples"), str(folder)], check=True, stdout=subprocess.DEVNULL)
    return folder


def tamsin16_words(channels, count):
    """count Tamsin-16 words whose channels repeat the list channels, with varying samples and
    ranges; a channel from 8 up among them, so that the channels are read whole."""
    index = numpy.arange(count, dtype=numpy.uint32)
    channel = numpy.resize(numpy.asarray(channels, dtype=numpy.uint32), count)
    return (index * 40503 & 0xFFFF) | ((index // 7 % 8) << 16) | (channel << 20)


# A log of a few thousand scans more than one file holds, in scans of 16, 3 and 7 channels, so
# that each channel's sample count differs from part to part.
SPLIT_LOG_WORDS = 8_388_608 + 40_000
SCANS_OF_16_3_7 = list(range(16)) + list(range(3)) + list(range(7))


@pytest.fixture(scope="session")
def split_recording(tmp_path_factory):
    """The folder of long.bin converted with split into long.adata and long.2.adata."""
    folder = tmp_path_factory.mktemp("split")
    tamsin16_words(SCANS_OF_16_3_7, SPLIT_LOG_WORDS).astype("<u4").tofile(folder / "long.bin")
    summary = adata.convert(folder / "long.bin", "Tamsin-16", folder / "long.adata", split=True)
    assert summary.files_written == 2 and summary.words_converted == SPLIT_LOG_WORDS
    return folder


def tie_as_a_part(path, part, parts, split_id=b"0123456789ABCDEF0123456789ABCDEF"):
    """Gives a file of its own the tie of part `part` of a split of `parts` parts, before its ScanCt."""
    chunk = Chunk.load(path)
    scan_count = chunk.header(b"ScanCt")
    chunk.delete_header(b"ScanCt")
    for name, value in [(b"SplitId", split_id), (b"SplitPart", str(part).encode()),
                        (b"SplitFinal", b"1" if part == parts else b"0"), (b"ScanCt", scan_count)]:
        chunk.add_header(name, value)
    chunk.save(path)


def tied_recording(folder, stem, logs):
    """A recording made by hand: each log (an array of Tamsin-16 words) converted to the name of
    a split's part and tied as its part; gives the first part's path."""
    for part, words in enumerate(logs, start=1):
        name = f"{stem}.adata" if part == 1 else f"{stem}.{part}.adata"
        words.astype("<u4").tofile(folder / "log.bin")
        adata.convert(folder / "log.bin", "Tamsin-16", folder / name)
        tie_as_a_part(folder / name, part, len(logs))
    os.remove(folder / "log.bin")
    return folder / f"{stem}.adata"


@pytest.fixture
def three_files(tmp_path):
    """A recording made by hand: three small Tamsin-16 logs converted to the names of a split's
    parts and tied as its parts, each with other channels in other numbers."""
    tied_recording(tmp_path, "rec", [tamsin16_words(SCANS_OF_16_3_7, 1000), tamsin16_words([9, 10, 11, 0], 301),
                                     tamsin16_words(range(16), 500)])
    return tmp_path
