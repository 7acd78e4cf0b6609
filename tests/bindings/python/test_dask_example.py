"""examples/dask/convert_folder.py on a local Dask cluster: a small folder
with one bad document among good ones."""

import os
import pathlib
import subprocess
import sys

import pytest

from pavlshape import Diagram

pytest.importorskip("distributed", reason="python3-distributed is not installed")

ROOT = pathlib.Path(__file__).resolve().parents[3]
EXAMPLE = ROOT / "examples" / "dask" / "convert_folder.py"
FLOW = ROOT / "examples" / "diagrams" / "flow.json"


def test_converts_the_good_documents_and_reports_the_bad_one(tmp_path):
    docs, out = tmp_path / "docs", tmp_path / "pictures"
    docs.mkdir()
    flow = Diagram.load(FLOW)
    small = Diagram()
    small.add_shape("a", "donut", (0, 0, 120, 80), label="Small")
    turned = Diagram.load(FLOW)
    turned.rotate(turned.shape_ids(), 90, 300, 200)
    good = {"flow": flow, "small": small, "turned": turned}
    for name, d in good.items():
        d.save(docs / f"{name}.json")
    (docs / "broken.json").write_text('{"format": "pavlshape-diagram", "version": 1, "shapes": [')
    (docs / "notes.txt").write_text("not a document")

    p = subprocess.run([sys.executable, str(EXAMPLE), str(docs), "-o", str(out), "--workers", "2"],
                       capture_output=True, text=True, timeout=240, env=os.environ.copy(), check=False)
    assert p.returncode == 2, p.stderr
    assert f"convert_folder: {docs / 'broken.json'}: DiagramError" in p.stderr
    assert "3 written" in p.stdout and "1 failed" in p.stdout
    assert sorted(f.name for f in out.iterdir()) == ["flow.png", "small.png", "turned.png"]
    for name, d in good.items():
        # What the workers drew is what the package draws here.
        assert (out / f"{name}.png").read_bytes() == d._repr_png_(), name
