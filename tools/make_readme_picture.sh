#!/usr/bin/env bash
# Remakes docs/gallery.png, the picture of the gallery shown in the README,
# with the tool itself: builds `pavlshape` (release preset), writes the
# gallery into a scratch directory and renders its overview sheet.
# Needs rsvg-convert (Debian package librsvg2-bin).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
command -v rsvg-convert >/dev/null || { echo "make_readme_picture: rsvg-convert missing (apt-get install librsvg2-bin)" >&2; exit 1; }
cmake --preset release >/dev/null
cmake --build --preset release --target pavlshape >/dev/null
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
build/release/tools/pavlshape gallery -o "$scratch" >/dev/null
mkdir -p docs
rsvg-convert --width 1000 -o docs/gallery.png "$scratch/gallery.svg"
echo "wrote $root/docs/gallery.png"
