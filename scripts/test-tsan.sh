#!/usr/bin/env bash
# Builds the boleto library and its thread test with ThreadSanitizer, only those targets (in
# build-tsan/, or $TSAN_BUILD_DIR), and runs the test: sixteen threads connecting at once.
# Qt, SQLite and the ODBC drivers are Debian's, not instrumented: the synchronisation inside
# them is invisible to TSan, so reports that lie in them are suppressed (tests/boleto/tsan.supp);
# a race in the library's own code is not. Exits non-zero on any report.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${TSAN_BUILD_DIR:-$root/build-tsan}
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMIDOC_TSAN=ON \
  -DLUMIDOC_BENCH=OFF -DLUMIDOC_WERROR=ON "${launcher[@]}" >/dev/null
cmake --build "$build_dir" --parallel "${JOBS:-4}" --target boleto_threads_tests
TSAN_OPTIONS="suppressions=$root/tests/boleto/tsan.supp halt_on_error=1 exitcode=66 ${TSAN_OPTIONS:-}" \
  "$build_dir/tests/boleto/boleto_threads_tests"
