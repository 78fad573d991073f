#!/usr/bin/env bash
# Installs what is missing, builds, and runs the main job: lumidoc on the bundled sample NF-e,
# then libquorvel on its embedded demo database. With a display lumidoc opens the DANFE preview
# and the demo shows the salesperson window; without one lumidoc writes the DANFE as PDF and
# prints the path of the file. The demo then prints a bank 104 boleto read from the database.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-$root/build}
BUILD_DIR=$build_dir bash "$root/scripts/build.sh"
lumidoc=$build_dir/src/viewer/lumidoc
sample=$root/examples/nfe/nfe-exemplo.xml
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  "$lumidoc" "$sample"
else
  out_dir=$build_dir/pdf
  echo "Sem tela gráfica: lumidoc --pdf $out_dir $sample"
  "$lumidoc" --pdf "$out_dir" "$sample"
fi
echo
echo "libquorvel no banco de demonstração: quorvel-demo $build_dir/quorvel-demo"
exec "$build_dir/src/boleto/quorvel-demo" "$build_dir/quorvel-demo"
