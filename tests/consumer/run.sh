#!/usr/bin/env bash
# The README's sequence: the gallery workflow, then `cmake --install` of its
# build into a scratch prefix; then hosts built and run against that prefix
# with find_package and with pkg-config, the installed tool and the installed
# Python package (check_installed.sh), none of them with LD_LIBRARY_PATH.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
prefix=$root/build/consumer-prefix
rm -rf "$prefix"
cmake --workflow --preset gallery
cmake --install "$root/build/release" --prefix "$prefix" >/dev/null
"$root/tests/consumer/check_installed.sh" "$prefix" "$root/build/consumer"
