#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in the ordinary build under the C
# and pt_BR.UTF-8 locales (no parser may depend on the locale), once built with
# AddressSanitizer and UBSan (a leak or sanitizer report fails the run). Exits non-zero when
# anything fails. SKIP_SANITIZERS=1 skips the second build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-$root/build}
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

BUILD_DIR=$build_dir bash "$root/scripts/build.sh" -DLUMIDOC_WERROR=ON
(cd "$build_dir" && LC_ALL=C ctest --output-on-failure --parallel "$jobs")
(cd "$build_dir" && LC_ALL=pt_BR.UTF-8 ctest --output-on-failure --parallel "$jobs")

if [ "${SKIP_SANITIZERS:-0}" != 1 ]; then
  asan_dir=${ASAN_BUILD_DIR:-$root/build-asan}
  BUILD_DIR=$asan_dir BUILD_TYPE=Debug bash "$root/scripts/build.sh" \
    -DLUMIDOC_SANITIZE=ON -DLUMIDOC_BENCH=OFF -DLUMIDOC_WERROR=ON
  (cd "$asan_dir" && LC_ALL=C ctest --output-on-failure --parallel "$jobs")
fi
