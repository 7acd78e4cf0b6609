#!/bin/sh
# Builds what bench.mjs needs: the scenes (from the native generator, built
# with `cmake --build build/release --target route_scenes`) and the router
# compiled to WebAssembly with the project's floating-point flags.
#   bench/route/build.sh [BUILD_DIR]      (default build/release)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build/release}
mkdir -p "$here/out/scenes"
"$build/bench/route/route_scenes" "$here/out/scenes"
# PAVLSHAPE_FP_FLAGS, as in the top-level CMakeLists.txt.
fp="-ffp-contract=off -fno-fast-math"
NODE_PATH=${NODE_PATH:-/usr/share/nodejs} em++ -std=c++17 -O2 $fp -I"$root/include" \
  "$here/router_module.cpp" "$root"/src/router/*.cpp \
  --bind -sMODULARIZE=1 -sEXPORT_NAME=createRouterModule -sSINGLE_FILE=1 -sALLOW_MEMORY_GROWTH=1 \
  -o "$here/out/router.cjs"
echo "built $here/out/router.cjs"
