#!/usr/bin/env bash
# Installs what is missing, builds, and runs the main job: lumidoc on the bundled samples (NF-e,
# NFC-e, CT-e, MDF-e, NFS-e), then libquorvel on its embedded demo database. With a display
# lumidoc opens each preview in turn (the next once one is closed), and the demo shows the
# salesperson window; without one lumidoc writes them as PDF and prints the paths of the files.
# The demo then prints a bank 104 boleto read from the database.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-$root/build}
# Only the programs of the main job (and the templates): tests and benchmarks are for
# scripts/test.sh.
BUILD_DIR=$build_dir BUILD_TARGETS="lumidoc quorvel-demo" bash "$root/scripts/build.sh"
lumidoc=$build_dir/src/viewer/lumidoc
# One sample of every kind the viewer prints, each in its own preview (or PDF).
samples=("$root/examples/nfe/nfe-exemplo.xml" "$root/examples/nfe/nfce-exemplo.xml"
         "$root/examples/cte/cte-rodoviario.xml" "$root/examples/mdfe/mdfe-rodoviario.xml"
         "$root/examples/nfse/nfse-exemplo.xml")
for sample in "${samples[@]}"; do
  [ -f "$sample" ] || continue
  if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    "$lumidoc" "$sample"
  else
    echo "Sem tela gráfica: lumidoc --pdf $build_dir/pdf $sample"
    "$lumidoc" --pdf "$build_dir/pdf" "$sample"
  fi
done
echo
echo "libquorvel no banco de demonstração: quorvel-demo $build_dir/quorvel-demo"
exec "$build_dir/src/boleto/quorvel-demo" "$build_dir/quorvel-demo"
