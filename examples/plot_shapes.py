#!/usr/bin/python3
"""Draws a grid of pavlshape shapes with matplotlib into a PNG.

    PYTHONPATH=build/dev/python /usr/bin/python3 examples/plot_shapes.py -o shapes.png

Each cell is one shape on the rectangle (0, 0, 240, 160): its outline as a
matplotlib path (curves stay cubic Beziers), its glyphs (the handles a user
drags) as yellow squares and its text container as a dashed rectangle.
"""

import argparse

import matplotlib

matplotlib.use("Agg")  # files only, no window
import matplotlib.pyplot as plt  # noqa: E402
from matplotlib.patches import PathPatch, Rectangle  # noqa: E402

import pavlshape  # noqa: E402

SHAPES = [
    ("arrow-right", []),
    ("arrow-right", [("drag", 0, (180, 140))]),
    ("star-5-point", []),
    ("callout-rect-rounded", []),
    ("callout-cloud", []),
    ("heart", []),
    ("ribbon-up", []),
    ("smiley-face", []),
    ("wave", []),
    ("flow-punched-tape", []),
    ("cube", [("set", "X", 0.4)]),
    ("lightning", []),
]


def draw(ax, shape, note):
    # Subpaths with the attribute bit set are the darker body; the others
    # (a smiley's eyes, a cube's light face) go on top of it.
    for which, colour in ((1, "#5b8cc0"), (0, "#cfe3f7")):
        path = shape.to_matplotlib_path(which)
        if len(path.vertices):
            ax.add_patch(PathPatch(path, facecolor=colour, edgecolor="#1a4d80", linewidth=1.2))
    left, top, right, bottom = shape.container
    ax.add_patch(Rectangle((left, top), right - left, bottom - top, fill=False, edgecolor="#2e7d32",
                           linestyle="--", linewidth=0.8))
    for x, y in shape.glyph_points:
        ax.add_patch(Rectangle((x - 5, y - 5), 10, 10, facecolor="#ffd54f", edgecolor="#6d4c00", linewidth=0.6))
    box = shape.repaint_bounds
    ax.set_xlim(min(box[0], 0) - 10, max(box[2], 240) + 10)
    ax.set_ylim(min(box[1], 0) - 10, max(box[3], 160) + 10)
    ax.set_aspect("equal")
    ax.set_xticks([])
    ax.set_yticks([])
    ax.set_title(shape.name + note, fontsize=9)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("-o", "--output", default="shapes.png", help="PNG to write (default: shapes.png)")
    parser.add_argument("--columns", type=int, default=4)
    args = parser.parse_args()

    rows = (len(SHAPES) + args.columns - 1) // args.columns
    fig, axes = plt.subplots(rows, args.columns, figsize=(2.4 * args.columns, 1.9 * rows), dpi=90)
    for ax in axes.ravel():
        ax.set_axis_off()
    for ax, (name, calls) in zip(axes.ravel(), SHAPES):
        shape = pavlshape.Shape(name, rect=(0, 0, 240, 160))
        for method, *call_args in calls:
            getattr(shape, method)(*call_args)
        ax.set_axis_on()
        note = "".join(f" (glyph {c[1]} dragged)" if c[0] == "drag" else f" ({c[1]}={c[2]})" for c in calls)
        draw(ax, shape, note)
    fig.suptitle(f"pavlshape {pavlshape.__version__}: outlines, glyphs and text containers", fontsize=10)
    fig.tight_layout()
    fig.savefig(args.output)
    print(f"plot_shapes: {len(SHAPES)} shapes in {args.output}")


if __name__ == "__main__":
    main()
