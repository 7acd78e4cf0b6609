"""Diagram.render_png, render_pdf and _repr_png_: real pictures, the same
bytes as the tool, and the errors a caller sees."""

import io
import pathlib

import matplotlib.image
import numpy as np
import pytest

from pavlshape import Diagram

ROOT = pathlib.Path(__file__).resolve().parents[3]
FLOW = ROOT / "examples" / "diagrams" / "flow.json"


def boxes(label=None):
    """A red box (y 0..100) under a blue one (y 200..300) in the engine's y:
    on the page, which mirrors y, the blue one is on top. Page 250 x 350."""
    d = Diagram()
    d.add_shape("low", "rectangle", (0, 0, 200, 100), style={"fill": "#ff0000", "stroke": "none"})
    d.add_shape("high", "rectangle", (0, 200, 200, 300), label=label, style={"fill": "#0000ff", "stroke": "none"})
    return d


def pixels(data):
    """RGBA rows of a PNG, as 0..255 integers."""
    img = matplotlib.image.imread(io.BytesIO(data), format="png")
    if img.shape[2] == 3:
        img = np.dstack([img, np.ones(img.shape[:2])])
    return np.rint(img * 255).astype(int)


def test_png_shows_each_fill_where_it_is_and_matches_the_tool(tmp_path, cli):
    d = boxes()
    path = tmp_path / "boxes.png"
    d.render_png(path)
    data = path.read_bytes()
    img = pixels(data)
    assert img.shape[:2] == (350, 250)
    assert list(img[75, 125]) == [0, 0, 255, 255]
    assert list(img[275, 125]) == [255, 0, 0, 255]
    assert list(img[5, 5]) == [255, 255, 255, 255]
    assert d._repr_png_() == data

    doc = tmp_path / "boxes.json"
    d.save(doc)
    status, _, err = cli("draw", str(doc), "-o", str(tmp_path / "tool.png"))
    assert status == 0, err
    assert (tmp_path / "tool.png").read_bytes() == data


def test_scale_and_background(tmp_path):
    d = boxes()
    d.render_png(str(tmp_path / "str.png"), scale=2, background="transparent")  # a str path works too
    big = pixels((tmp_path / "str.png").read_bytes())
    assert big.shape[:2] == (700, 500)
    assert big[10, 10][3] == 0
    assert list(big[150, 250]) == [0, 0, 255, 255]


def test_pdf_keeps_vectors_and_embeds_the_labels_font(tmp_path):
    labelled, plain = tmp_path / "labelled.pdf", tmp_path / "plain.pdf"
    boxes(label="Hello").render_pdf(labelled)
    boxes().render_pdf(plain)
    assert labelled.read_bytes().startswith(b"%PDF-")
    assert b"/FontFile" in labelled.read_bytes()
    assert b"/FontFile" not in plain.read_bytes()
    Diagram.load(FLOW).render_pdf(tmp_path / "flow.pdf", scale=0.5)
    assert (tmp_path / "flow.pdf").read_bytes().startswith(b"%PDF-")


def test_errors_and_a_failed_write_keeps_the_old_file(tmp_path):
    d = boxes()
    path = tmp_path / "keep.png"
    path.write_bytes(b"old")
    for options in ({"scale": 0}, {"scale": float("nan")}, {"background": "sky"}):
        with pytest.raises(ValueError):
            d.render_png(path, **options)
    assert path.read_bytes() == b"old"
    with pytest.raises(OSError, match="cannot save"):
        d.render_png(tmp_path / "missing" / "x.png")
    odd = Diagram()
    odd.add_shape("a", "rectangle", (0, 0, 10, 10), style={"fill": "reddish"})
    with pytest.raises(ValueError, match="reddish"):
        odd._repr_png_()
