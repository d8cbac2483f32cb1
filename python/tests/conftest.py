"""Sample logs converted by the project's own programs, for the tests of the binding."""

import os
import subprocess

import pytest

BIN = os.environ.get("DIFFCHUNKS_TEST_BIN", "")


def program(name):
    return os.path.join(BIN, name)


@pytest.fixture(scope="session")
def samples(tmp_path_factory):
    folder = tmp_path_factory.mktemp("samples")
    subprocess.run([program("make-samples"), str(folder)], check=True, stdout=subprocess.DEVNULL)
    return folder
