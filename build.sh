#!/usr/bin/env bash
# The two entry points for a fresh Debian machine:
#   ./build.sh gallery   build everything and render the shape gallery
#   ./build.sh test      build and run every test
# Installs the Debian packages the build needs when any is missing (with sudo
# unless run as root), then runs the CMake workflow preset of the same name.
set -euo pipefail
cd "$(dirname "$0")"

case "${1:-}" in
  gallery | test) ;;
  *)
    echo "usage: ./build.sh gallery|test" >&2
    exit 2
    ;;
esac

packages=(g++ cmake ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev
  libcli11-dev nlohmann-json3-dev librsvg2-bin libxml2-utils libcairo2-dev libboost-dev)
# The Python package and its tests (Debian's interpreter, pybind11, NumPy, pytest, matplotlib).
packages+=(python3-dev pybind11-dev python3-numpy python3-pytest python3-matplotlib)
# The text library: shaping, fonts, line breaking, bidi, the default font, and
# the Unicode line-breaking test file its conformance test reads.
packages+=(libharfbuzz-dev libfreetype-dev libunibreak-dev libfribidi-dev fonts-dejavu-core unicode-data)
# The WebAssembly module and the playground's browser test.
packages+=(emscripten nodejs chromium)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# Some Node.js packages bring npm themselves; Debian's is separate.
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  echo "installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The browser test's playwright-core, from the committed package-lock.json.
if [ "$1" = test ] && [ ! -f web/node_modules/playwright-core/package.json ]; then
  (cd web && npm ci --no-audit --no-fund)
fi
# The module first: the gallery stages it beside the pages, the tests load it.
cmake --workflow --preset wasm
exec cmake --workflow --preset "$1"
