"""The Chunk binding: trees, bytes, refusals and files as Python sees them."""

import errno
import gc
import os
import random

import numpy
import pytest

import diffchunks
from diffchunks import Chunk, FormatError


def random_tree(rng, depth=0):
    chunk = Chunk(bytes(rng.choice(b"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789") for _ in range(5)))
    for _ in range(rng.randrange(4)):
        chunk.add_header(rng.randbytes(rng.randrange(6)), rng.randbytes(rng.randrange(9)))
    chunk.data = rng.randbytes(rng.randrange(40))
    if depth < 3:
        for _ in range(rng.randrange(3)):
            chunk.add_chunk(random_tree(rng, depth + 1))
    return chunk


def shape(chunk):
    return (chunk.tag, chunk.headers, bytes(chunk.data), [shape(child) for child in chunk.children])


def test_generated_trees_survive_bytes_and_files(tmp_path):
    rng = random.Random(7)
    for index in range(30):
        tree = random_tree(rng)
        assert shape(Chunk.from_bytes(tree.to_bytes())) == shape(tree)
        path = tmp_path / f"tree{index}.diff"
        tree.save(path)
        assert shape(Chunk.load(path)) == shape(tree)


def test_bytes_that_are_not_utf8_survive(tmp_path):
    chunk = Chunk(b"ADATA")
    chunk.add_header(b"\xff\xfename", b"\x00\x80value\xc3")
    chunk.data = b"\xff\x00"
    name = os.fsdecode(b"\xe9t\xe9.diff")  # a Latin-1 name, as a Linux folder may hold one
    chunk.save(tmp_path / name)
    loaded = Chunk.load(os.fsencode(str(tmp_path / name)))
    assert loaded.headers == [(b"\xff\xfename", b"\x00\x80value\xc3")]
    assert loaded.header(b"\xff\xfename") == b"\x00\x80value\xc3"
    assert loaded.header(b"missing") is None


@pytest.mark.parametrize(
    "data, message",
    [
        ("", "Error loading DIFF chunk: only 0 bytes were available."),
        ("68 9D D6 6A 0A 00 00 00",
         "Claimed payload was 10 bytes, but only 0 bytes were available. (During load of ADATA chunk.)"),
        ("69 9D D6 6A 04 00 00 00 00 00 00 00",
         "Chunk claimed to have a header, but only 4 bytes were available. (During load of ADATA chunk.)"),
        ("69 9D D6 6A 10 00 00 00 0C 00 00 00 01 00 00 00 32 00 00 00 00 00 00 00",
         "Claimed header name was 50 bytes, but only 4 bytes were available in the header. "
         "(During load of ADATA chunk.)"),
        ("6A 9D D6 6A 0C 00 00 00 08 00 00 00 02 00 00 00 00 00 00 00",
         "Error loading DIFF chunk: only 4 bytes were available."),
    ],
)
def test_refused_bytes_raise_format_error_with_the_readers_message(data, message):
    with pytest.raises(FormatError) as refused:
        Chunk.from_bytes(bytes.fromhex(data))
    assert isinstance(refused.value, ValueError)
    assert str(refused.value) == message


def test_messages_keep_the_bytes_of_a_tag():
    with pytest.raises(FormatError) as refused:
        Chunk(b"\xffAB")
    assert "\xff".encode("latin-1") in str(refused.value).encode("utf-8", "surrogateescape")


# The subclass of OSError that Python's own open raises, with errno and filename set, and the
# library's message as strerror.
@pytest.mark.parametrize(
    "action, name, raised, number, message",
    [
        ("load", "missing.diff", FileNotFoundError, errno.ENOENT, "Cannot open file "),
        ("load", "", IsADirectoryError, errno.EISDIR, "Cannot open file "),
        ("load", "unreadable.diff", PermissionError, errno.EACCES, "Cannot open file "),
        ("save", "no/folder.diff", FileNotFoundError, errno.ENOENT, "Cannot create file "),
        ("save", "", IsADirectoryError, errno.EISDIR, "Cannot create file "),
    ],
)
def test_files_that_cannot_be_opened_or_created_raise_the_os_error_of_their_reason(
        tmp_path, action, name, raised, number, message):
    path = tmp_path / name
    if name == "unreadable.diff":
        if os.geteuid() == 0:
            pytest.skip("root reads every file")
        path.write_bytes(Chunk(b"ADATA").to_bytes())
        path.chmod(0)
    with pytest.raises(raised) as failed:
        if action == "load":
            Chunk.load(path)
        else:
            Chunk(b"ADATA").save(path)
    assert failed.value.errno == number
    assert failed.value.strerror == message + str(path)
    assert failed.value.filename == str(path)


def test_editing_operations():
    chunk = Chunk()
    assert chunk.tag == b"\x00" * 5
    chunk.set_tag(b"GROUP")
    with pytest.raises(FormatError):
        chunk.set_tag(b"TOOLONG")
    assert chunk.tag == b"GROUP"
    assert chunk.add_header(b"a", b"1") == 0
    assert chunk.add_header(b"a", b"2") == 1
    chunk.add_header(b"b", b"4")
    chunk.set_header(b"a", b"3")
    assert chunk.headers == [(b"a", b"3"), (b"a", b"2"), (b"b", b"4")]
    chunk.delete_header(b"a")
    assert chunk.headers == [(b"b", b"4")]
    child = Chunk(b"ITEM1")
    assert chunk.add_chunk(child) == 0
    child.set_tag(b"OTHER")  # the tree holds a copy
    assert [c.tag for c in chunk.children] == [b"ITEM1"]


def test_a_child_keeps_its_tree_alive():
    root = Chunk(b"GROUP")
    root.add_chunk(Chunk(b"ITEM1"))
    child = root.children[0]
    del root
    gc.collect()
    assert child.tag == b"ITEM1"


def test_data_is_a_view_that_keeps_its_bytes_while_seen():
    chunk = Chunk(b"ADATA")
    chunk.data = bytes(range(256)) * 4096
    view = chunk.data
    assert view.readonly and view.nbytes == 1 << 20
    assert view == bytes(range(256)) * 4096
    with pytest.raises(BufferError):
        chunk.data = b"replaced"
    del chunk
    gc.collect()
    assert view[255] == 255  # the view keeps the chunk
    owner = view.obj
    view.release()
    del owner
    gc.collect()


def test_data_can_be_replaced_once_no_view_is_left():
    chunk = Chunk(b"ADATA")
    chunk.data = b"first"
    view = chunk.data
    view.release()
    del view
    gc.collect()
    chunk.data = b"second"
    assert bytes(chunk.data) == b"second"


def test_help_reads_well():
    assert "DIFF chunk" in diffchunks.__doc__
    assert Chunk.load.__doc__ and Chunk.add_chunk.__doc__


GRID = numpy.arange(12, dtype=numpy.int16).reshape(3, 4)


@pytest.mark.parametrize(
    "buffer",
    [
        numpy.arange(10, dtype=numpy.int32)[::2],
        numpy.arange(10, dtype=numpy.int32)[::-1],
        numpy.arange(1_000_000, dtype=numpy.int64)[:500_000][::-1],
        GRID.T,
        GRID[:, 1:3],
        memoryview(bytes(range(100)))[5:90:7],
        numpy.arange(6, dtype=numpy.uint8),
    ],
    ids=["every-second", "reversed", "reversed-half-of-a-million", "transposed", "columns", "memoryview-step",
         "contiguous"],
)
def test_data_takes_any_buffer_in_c_order(buffer):
    chunk = Chunk(b"ADATA")
    chunk.data = buffer
    assert bytes(chunk.data) == bytes(memoryview(buffer))
    assert Chunk.from_bytes(chunk.to_bytes()).data == bytes(memoryview(buffer))


@pytest.mark.parametrize(
    "tag, read_back",
    [
        (b"adata", b"\0" * 5),
        (b"AdAtA", b"A\0A\0A"),
        (b"\xff\x80\x01\x7f\xe9", b"\0" * 5),
        (b"A~\x95\xb1=", b"A~\x95\xb1="),  # all in the alphabet, two of them above 7F
    ],
)
def test_a_tag_byte_outside_the_alphabet_is_kept_and_saved_as_the_nul_byte(tag, read_back):
    chunk = Chunk(tag)
    assert chunk.tag == tag
    chunk.set_tag(tag)
    chunk.data = b"x"
    same = Chunk(read_back)
    same.data = b"x"
    assert chunk.to_bytes() == same.to_bytes()
    assert Chunk.from_bytes(chunk.to_bytes()).tag == read_back
    for doc in (Chunk.__doc__, Chunk.set_tag.__doc__, Chunk.to_bytes.__doc__):
        assert "alphabet" in doc
