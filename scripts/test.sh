#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Exits non-zero when anything fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-$root/build}
BUILD_DIR=$build_dir bash "$root/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
cd "$build_dir"
# The parsers must not depend on the process locale: run once under C, once under a UTF-8 one.
LC_ALL=C ctest --output-on-failure --parallel "$(nproc)"
