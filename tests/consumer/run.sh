#!/usr/bin/env bash
# Installs the release build into a scratch prefix and builds the consumer
# hosts against it, once with CMake's find_package and once with
# pkg-config alone; then imports the installed Python package.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
prefix=$root/build/consumer-prefix
out=$root/build/consumer
rm -rf "$prefix" "$out"
cmake --preset release >/dev/null
targets=(pavlshape100 pavlshape_catalog pavlshape pavlshape_c)
python=no
# The list is read whole first: grep -q stops early, and the SIGPIPE it
# leaves ninja with fails the pipeline under pipefail.
target_list=$(cmake --build --preset release --target help)
if grep -q '^_pavlshape:' <<<"$target_list"; then
  targets+=(_pavlshape)
  python=yes
fi
cmake --build --preset release --target "${targets[@]}"
cmake --install "$root/build/release" --prefix "$prefix" >/dev/null
libdir=$(dirname "$(find "$prefix" -name 'libpavlshape_c.so' | head -1)")

# CMake: find_package(pavlshape).
cmake -S "$root/tests/consumer" -B "$out/cmake" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$out/cmake"
LD_LIBRARY_PATH="$libdir" "$out/cmake/consumer"
LD_LIBRARY_PATH="$libdir" "$out/cmake/consumer_c"

# pkg-config only, no CMake: the C host, and the C++ host on the same flags.
export PKG_CONFIG_PATH="$libdir/pkgconfig"
echo "pkg-config --cflags --libs pavlshape: $(pkg-config --cflags --libs pavlshape)"
mkdir -p "$out/pkg-config"
# shellcheck disable=SC2046 # the flags are meant to split into words
cc -std=c99 -Wall -Wextra -pedantic -Werror "$root/tests/consumer/main.c" -o "$out/pkg-config/consumer_c" \
  $(pkg-config --cflags --libs pavlshape)
# shellcheck disable=SC2046
c++ -std=c++17 -Wall -Wextra -Werror "$root/tests/consumer/main.cpp" -o "$out/pkg-config/consumer" \
  $(pkg-config --cflags --libs pavlshape)
# shellcheck disable=SC2046
c++ -std=c++17 -Wall -Wextra -Werror "$root/tests/consumer/catalog_main.cpp" -o "$out/pkg-config/consumer_catalog" \
  $(pkg-config --cflags --libs pavlshape-catalog)
LD_LIBRARY_PATH="$libdir" "$out/pkg-config/consumer_c"
LD_LIBRARY_PATH="$libdir" "$out/pkg-config/consumer"
LD_LIBRARY_PATH="$libdir" "$out/pkg-config/consumer_catalog"

# The tool and the Python package, as installed.
"$prefix/bin/pavlshape" --version
if [ "$python" = yes ]; then
  PYTHONPATH="$prefix/lib/python3/dist-packages" /usr/bin/python3 -c \
    "import pavlshape; s = pavlshape.Shape('arrow-right'); print('consumer (Python): ok,', s, pavlshape.__file__)"
fi
