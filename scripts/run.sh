#!/usr/bin/env bash
# Installs what is missing, builds, and runs the main job: lumidoc on the bundled sample NF-e
# and then on the sample CT-e. With a display it opens the DANFE preview, then (once it is
# closed) the DACTE preview; without one it writes both as PDF and prints the paths.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-$root/build}
BUILD_DIR=$build_dir bash "$root/scripts/build.sh"
lumidoc=$build_dir/src/viewer/lumidoc
sample=$root/examples/nfe/nfe-exemplo.xml
sample_cte=$root/examples/cte/cte-rodoviario.xml
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  "$lumidoc" "$sample"
  exec "$lumidoc" "$sample_cte"
fi
out_dir=$build_dir/pdf
echo "Sem tela gráfica: lumidoc --pdf $out_dir $sample"
"$lumidoc" --pdf "$out_dir" "$sample"
echo "Sem tela gráfica: lumidoc --pdf $out_dir $sample_cte"
exec "$lumidoc" --pdf "$out_dir" "$sample_cte"
