#!/usr/bin/env bash
# Installs what is missing, builds, and runs the main job: lumidoc on the bundled sample NF-e.
# With a display it opens the DANFE preview; without one it writes the DANFE as PDF and prints
# the path of the file.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-$root/build}
# Only the program (and its templates): tests and benchmarks are for scripts/test.sh.
BUILD_DIR=$build_dir BUILD_TARGETS=lumidoc bash "$root/scripts/build.sh"
lumidoc=$build_dir/src/viewer/lumidoc
sample=$root/examples/nfe/nfe-exemplo.xml
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$lumidoc" "$sample"
fi
out_dir=$build_dir/pdf
echo "Sem tela gráfica: lumidoc --pdf $out_dir $sample"
exec "$lumidoc" --pdf "$out_dir" "$sample"
