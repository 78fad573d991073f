#!/usr/bin/env bash
# Installs what is missing, builds, and runs the main job: lumidoc on the bundled sample NF-e, on
# the sample CT-e and on the sample MDF-e, then libquorvel on its embedded demo database. With a
# display lumidoc opens the DANFE preview, then (once each is closed) the DACTE and the DAMDFE
# previews, and the demo shows the salesperson window; without one lumidoc writes them as PDF and
# prints the paths of the files.
# The demo then prints a bank 104 boleto read from the database.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-$root/build}
# Only the programs of the main job (and the templates): tests and benchmarks are for
# scripts/test.sh.
BUILD_DIR=$build_dir BUILD_TARGETS="lumidoc quorvel-demo" bash "$root/scripts/build.sh"
lumidoc=$build_dir/src/viewer/lumidoc
sample=$root/examples/nfe/nfe-exemplo.xml
sample_cte=$root/examples/cte/cte-rodoviario.xml
sample_mdfe=$root/examples/mdfe/mdfe-rodoviario.xml
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  "$lumidoc" "$sample"
  "$lumidoc" "$sample_cte"
  "$lumidoc" "$sample_mdfe"
else
  out_dir=$build_dir/pdf
  echo "Sem tela gráfica: lumidoc --pdf $out_dir $sample"
  "$lumidoc" --pdf "$out_dir" "$sample"
  echo "Sem tela gráfica: lumidoc --pdf $out_dir $sample_cte"
  "$lumidoc" --pdf "$out_dir" "$sample_cte"
  echo "Sem tela gráfica: lumidoc --pdf $out_dir $sample_mdfe"
  "$lumidoc" --pdf "$out_dir" "$sample_mdfe"
fi
echo
echo "libquorvel no banco de demonstração: quorvel-demo $build_dir/quorvel-demo"
exec "$build_dir/src/boleto/quorvel-demo" "$build_dir/quorvel-demo"
