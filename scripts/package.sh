#!/usr/bin/env bash
# Builds the Debian package from a build tree (default build/), lists its contents, checks that
# the programs, templates, library, headers, desktop entry and documents are in it, and makes a
# PDF with the programs unpacked from it (into a scratch folder: the machine is left as it was).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-$root/build}
(cd "$build_dir" && cpack -G DEB >/dev/null)
deb=$(ls -t "$build_dir"/lumidoc_*_*.deb | head -n 1)
echo "Pacote: $deb"
dpkg-deb --field "$deb" Package Version Architecture Depends
listing=$(dpkg-deb --contents "$deb" | awk '{print $6 ($7 ? " " $7 " " $8 : "")}')
echo "$listing"
required=(./usr/bin/lumidoc ./usr/lib/lumidoc/lumidoc ./usr/lib/lumidoc/lumidoc-janela
          ./usr/lib/lumidoc/DANFeRetrato.fr3 ./usr/lib/lumidoc/DACTE_RETRATO.fr3
          ./usr/lib/lumidoc/DANFePaisagem.fr3 ./usr/lib/lumidoc/DANFeSimplificado.fr3
          ./usr/lib/lumidoc/DANFeEtiqueta.fr3 ./usr/lib/lumidoc/DANFeTipo2.fr3
          ./usr/lib/lumidoc/DAMDFE.fr3 ./usr/lib/lumidoc/DANFSe.fr3 ./usr/share/quorvel/Boleto.fr3
          ./usr/lib/lumidoc/DACTE_SIMPLIFICADO.fr3
          ./usr/include/quorvel.h ./usr/include/quorvel.hpp ./usr/bin/quorvel-boleto
          ./usr/share/applications/lumidoc.desktop ./usr/share/doc/lumidoc/README.md
          ./usr/share/mime/packages/lumidoc.xml ./usr/share/icons/hicolor/scalable/apps/lumidoc.svg)
missing=0
for path in "${required[@]}"; do
  if ! grep -q -- "^$path\( \|$\)" <<<"$listing"; then echo "falta no pacote: $path" >&2; missing=1; fi
done
grep -q '^./usr/lib/.*libquorvel\.so\.0 ' <<<"$listing" || { echo "falta no pacote: libquorvel.so.0" >&2; missing=1; }
[ "$missing" = 0 ]
scratch=$(mktemp -d); trap 'rm -rf "$scratch"' EXIT
dpkg-deb -x "$deb" "$scratch/raiz"
QT_QPA_PLATFORM=offscreen LUMIDOC_FONTES=sistema "$scratch/raiz/usr/bin/lumidoc" --pdf "$scratch/pdf" \
  "$root/examples/nfe/nfe-exemplo.xml" "$root/examples/cte/cte-rodoviario.xml" \
  "$root/examples/mdfe/mdfe-rodoviario.xml"
echo "Pacote conferido: $(basename "$deb")"
