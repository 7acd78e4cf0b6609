#!/usr/bin/env bash
# Installs the release build into a scratch prefix and builds the consumer
# project against it with find_package.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
prefix=$root/build/consumer-prefix
rm -rf "$prefix" "$root/build/consumer"
cmake --preset release >/dev/null
cmake --build --preset release --target pavlshape100 pavlshape_catalog pavlshape
cmake --install "$root/build/release" --prefix "$prefix" >/dev/null
cmake -S "$root/tests/consumer" -B "$root/build/consumer" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$root/build/consumer"
LD_LIBRARY_PATH="$prefix/lib" "$root/build/consumer/consumer"
