"""examples/plot_shapes.py, the README's picture, runs and writes a PNG."""

import pathlib
import subprocess
import sys

SCRIPT = pathlib.Path(__file__).resolve().parents[3] / "examples" / "plot_shapes.py"


def test_plot_shapes_writes_a_png(tmp_path):
    import matplotlib.image

    out = tmp_path / "shapes.png"
    p = subprocess.run([sys.executable, str(SCRIPT), "-o", str(out)], capture_output=True, text=True, check=False)
    assert p.returncode == 0, p.stderr
    assert p.stdout == f"plot_shapes: 12 shapes in {out}\n"
    assert out.read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"
    image = matplotlib.image.imread(out)
    assert image.shape[0] > 300 and image.shape[1] > 600
    # Something was drawn: not one flat colour.
    assert image[..., :3].std() > 0.05
