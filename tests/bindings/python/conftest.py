"""The built package and the built tool, as ctest passes them."""

import json
import os
import subprocess

import pytest


@pytest.fixture(scope="session")
def cli():
    """Runs the pavlshape tool and returns (status, stdout, stderr)."""
    path = os.environ.get("PAVLSHAPE_CLI")
    if not path:
        pytest.skip("PAVLSHAPE_CLI is not set (ctest sets it)")

    def run(*args):
        p = subprocess.run([path, *args], capture_output=True, text=True, check=False)
        return p.returncode, p.stdout, p.stderr

    return run


@pytest.fixture(scope="session")
def cli_json(cli):
    """The tool's JSON output for the given arguments, parsed."""

    def run(*args):
        status, out, err = cli(*args)
        assert status == 0, err
        return json.loads(out)

    return run
