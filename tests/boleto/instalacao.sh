#!/usr/bin/env bash
# Installs the component "quorvel" into a fresh prefix and builds the C example against the
# installed tree twice, with pkg-config and with find_package(quorvel), then runs both and the
# installed command-line tool.
# Usage: instalacao.sh BUILD_DIR SOURCE_DIR WORK_DIR
set -euo pipefail
build=$1 src=$2 work=$3
rm -rf "$work"
mkdir -p "$work"
prefix=$work/prefixo
cmake --install "$build" --component quorvel --prefix "$prefix" >/dev/null

for f in include/quorvel.h include/quorvel.hpp bin/quorvel-boleto share/quorvel/Boleto.fr3; do
  [ -e "$prefix/$f" ] || { echo "faltou instalar $f"; exit 1; }
done
pc=$(find "$prefix" -name quorvel.pc)
[ -n "$pc" ] || { echo "faltou instalar quorvel.pc"; exit 1; }
libdir=$(dirname "$(dirname "$pc")")
ls "$libdir"/libquorvel.so "$libdir"/libquorvel.so.0 >/dev/null

# pkg-config, from the installed .pc (which finds its prefix from its own place).
export PKG_CONFIG_PATH=$(dirname "$pc")
[ "$(pkg-config --modversion quorvel)" = "$(sed -n 's/^#define QUORVEL_VERSION_STRING "\(.*\)"/\1/p' "$src/include/quorvel.h")" ]
cc -std=c99 -Wall -Wextra -Wpedantic -Werror "$src/examples/boleto/exemplo.c" \
  $(pkg-config --cflags --libs quorvel) -o "$work/exemplo-pkgconfig"
LD_LIBRARY_PATH=$libdir "$work/exemplo-pkgconfig" | grep -q "23791825600000150751234090000001234500123450"

# find_package(quorvel).
cmake -S "$src/tests/boleto/consumidor" -B "$work/consumidor" -DCMAKE_PREFIX_PATH="$prefix" \
  -DEXEMPLO_C="$src/examples/boleto/exemplo.c" >/dev/null
cmake --build "$work/consumidor" >/dev/null
"$work/consumidor/exemplo" | grep -q "23791.23405 90000.001231 45001.234504 1 82560000015075"

# The installed tool finds the installed library by itself (RPATH $ORIGIN/../lib).
"$prefix/bin/quorvel-boleto" --version | grep -q "biblioteca quorvel"
"$prefix/bin/quorvel-boleto" 237 1234-5 0012345-6 09 00000012345 "" 15/05/2020 150,75 \
  | grep -q 23791825600000150751234090000001234500123450
# ... and its template in <prefix>/share/quorvel, for a printed boleto.
env -u QUORVEL_MODELOS "$prefix/bin/quorvel-boleto" --pdf "$work/pdf" \
  237 1234-5 0012345-6 09 00000012345 "" 15/05/2020 150,75 >/dev/null 2>"$work/pdf.log"
head -c 4 "$work/pdf/boletos.pdf" | grep -q "%PDF"
echo "instalação conferida em $prefix"
