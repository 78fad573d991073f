#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Exits non-zero when anything fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-$root/build}
BUILD_DIR=$build_dir bash "$root/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
cd "$build_dir"
# The parsers must not depend on the process locale: run under C and under pt_BR.UTF-8.
LC_ALL=C ctest --output-on-failure --parallel "$(nproc)"
LC_ALL=pt_BR.UTF-8 ctest --output-on-failure --parallel "$(nproc)"
