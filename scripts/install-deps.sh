#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build, run and test the project.
# Idempotent: when every package is present it prints nothing and touches nothing.
set -euo pipefail

# fonts-wqy-microhei: a face for the characters the Liberation fonts lack (CJK), which the
# tests of the font fallback print.
packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-dev clang-format libtsan2
  qt6-base-dev qt6-base-dev-tools libqt6sql6-odbc libqt6sql6-sqlite qt6-qpa-plugins
  qt6-translations-l10n
  libgl-dev
  libpugixml-dev libzint-dev libqrencode-dev zlib1g-dev libdeflate-dev
  libxml2-dev libxmlsec1-dev libxmlsec1-openssl libssl-dev xmlsec1 libmicrohttpd-dev libqpdf-dev
  unixodbc unixodbc-dev tdsodbc libsqliteodbc
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  fonts-liberation2 fonts-dejavu-core fonts-wqy-microhei fontconfig libfontconfig-dev poppler-utils zbar-tools shared-mime-info libglib2.0-bin
  python3 xvfb xauth locales
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
if [ ${#missing[@]} -gt 0 ]; then
  echo "Instalando dependências: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The tests also run under a Brazilian locale, to prove that no parser depends on it.
if ! locale -a 2>/dev/null | grep -qi '^pt_BR\.utf-\?8$'; then
  echo "Gerando a localidade pt_BR.UTF-8"
  $SUDO sed -i 's/^# *pt_BR.UTF-8 UTF-8/pt_BR.UTF-8 UTF-8/' /etc/locale.gen
  grep -q '^pt_BR.UTF-8 UTF-8' /etc/locale.gen || echo 'pt_BR.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  $SUDO locale-gen >/dev/null
fi
