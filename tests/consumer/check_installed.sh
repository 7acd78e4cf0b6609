#!/usr/bin/env bash
# Builds and runs hosts against an installed prefix as a user would, with no
# LD_LIBRARY_PATH: each program must find the libraries through the run paths
# that the install gave it (or that its own link line asked for).
#   check_installed.sh PREFIX OUT
# PREFIX: what `cmake --install BUILD --prefix PREFIX` wrote; OUT: a scratch folder.
set -euo pipefail
src=$(cd "$(dirname "$0")" && pwd)
prefix=$(cd "$1" && pwd)
out=$2
unset LD_LIBRARY_PATH
rm -rf "$out"
mkdir -p "$out"
libdir=$(dirname "$(find "$prefix" -name 'libpavlshape_c.so' | head -1)")

# Every installed header compiles on its own against the installed tree
# (C++17; the C interface's also as C99), and no private header is there.
include=$prefix/include
private=$(find "$include" -name '*_p.h')
if [ -n "$private" ]; then
  echo "consumer (headers): private headers installed: $private" >&2
  exit 1
fi
headers=0
while IFS= read -r header; do
  name=${header#"$include"/}
  echo "#include <$name>" | c++ -std=c++17 -Wall -Wextra -pedantic -Werror -fsyntax-only -I"$include" -x c++ - ||
    { echo "consumer (headers): $name does not compile on its own" >&2; exit 1; }
  headers=$((headers + 1))
done < <(find "$include/pavlshape" -name '*.h' | sort)
echo "#include <pavlshape/pavlshape_c.h>" | cc -std=c99 -Wall -Wextra -pedantic -Werror -fsyntax-only -I"$include" -x c - ||
  { echo "consumer (headers): pavlshape/pavlshape_c.h does not compile as C99" >&2; exit 1; }
echo "consumer (headers): ok, $headers installed headers compile on their own"

# CMake: find_package(pavlshape); CMake gives the programs a run path to the
# installed libraries, and libpavlshape_c must find the engine beside itself.
cmake -S "$src" -B "$out/cmake" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$out/cmake" >/dev/null
"$out/cmake/consumer"
"$out/cmake/consumer_c"
"$out/cmake/consumer_catalog"

# pkg-config only, with the one run path a user adds for their prefix.
export PKG_CONFIG_PATH="$libdir/pkgconfig"
echo "pkg-config --cflags --libs pavlshape: $(pkg-config --cflags --libs pavlshape)"
mkdir -p "$out/pkg-config"
rpath=-Wl,-rpath,$libdir
# shellcheck disable=SC2046 # the flags are meant to split into words
cc -std=c99 -Wall -Wextra -pedantic -Werror "$src/main.c" -o "$out/pkg-config/consumer_c" \
  $(pkg-config --cflags --libs pavlshape) "$rpath"
# shellcheck disable=SC2046
c++ -std=c++17 -Wall -Wextra -Werror "$src/main.cpp" -o "$out/pkg-config/consumer" \
  $(pkg-config --cflags --libs pavlshape) "$rpath"
# shellcheck disable=SC2046
c++ -std=c++17 -Wall -Wextra -Werror "$src/catalog_main.cpp" -o "$out/pkg-config/consumer_catalog" \
  $(pkg-config --cflags --libs pavlshape-catalog) "$rpath"
"$out/pkg-config/consumer_c"
"$out/pkg-config/consumer"
"$out/pkg-config/consumer_catalog"

# The installed tool, and its gallery: every link to the playground must
# lead to a page that is there.
"$prefix/bin/pavlshape" --version
"$prefix/bin/pavlshape" gallery -o "$out/gallery"
links=$(grep -o 'href="[^"#]*playground/index.html' "$out/gallery/index.html" | sed "s/^href=\"//" | sort -u || true)
for link in $links; do
  [ -f "$out/gallery/$link" ] || {
    echo "consumer (gallery): the cards link to $link, which is not there" >&2
    exit 1
  }
done
if [ -f "$prefix/share/pavlshape/web/playground/index.html" ] && [ -z "$links" ]; then
  echo "consumer (gallery): the playground is installed but the cards do not link to it" >&2
  exit 1
fi
echo "consumer (gallery): ok, playground link: ${links:-none}"

# The Python package, found through PYTHONPATH alone.
if [ -d "$prefix/lib/python3/dist-packages/pavlshape" ]; then
  PYTHONPATH="$prefix/lib/python3/dist-packages" /usr/bin/python3 -c \
    "import pavlshape; s = pavlshape.Shape('arrow-right'); print('consumer (Python): ok,', s, pavlshape.__file__)"
fi
