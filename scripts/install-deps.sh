#!/bin/sh
# Installs the Debian packages the build and the tests need.  Run as root;
# packages already present are left alone.
set -eu

PACKAGES="
  cmake ninja-build g++ make pkg-config ccache
  libgtest-dev
  libssl-dev zlib1g-dev libonig-dev
  libarchive-dev libffi-dev libcurl4-openssl-dev
  ca-certificates openssl python3 python3-aiosmtpd python3-pyftpdlib
  nkf unicode-data socat
  libwxgtk3.2-dev libwxgtk-webview3.2-dev libgtk-3-dev fonts-ipafont-gothic fonts-ipafont-mincho
  libcairo2-dev libpango1.0-dev libfontconfig-dev libpng-dev libjpeg62-turbo-dev
  libgdk-pixbuf-2.0-dev webp-pixbuf-loader python3-pil
  xvfb xauth xdotool x11-apps imagemagick
  libsdl2-mixer-dev timgm6mb-soundfont
  libcups2-dev cups-daemon cups-client poppler-utils
  libx11-dev libxtst-dev x11-utils xdg-utils
  unixodbc-dev libsqliteodbc odbc-postgresql postgresql
"

# "fuzz" adds the compiler and runtime of the libFuzzer build.
if [ "${1:-}" = "fuzz" ]; then
  PACKAGES="$PACKAGES clang-16 libclang-rt-16-dev"
fi
# "office" adds LibreOffice Calc and Writer without their desktop front end,
# and the Python bridge to them: the office tests drive real documents
# (about 250 MB, so only the tests ask for it).
if [ "${1:-}" = "office" ]; then
  PACKAGES="$PACKAGES libreoffice-calc-nogui libreoffice-writer-nogui python3-uno"
fi

missing=""
for package in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $package"
  fi
done

if [ -z "$missing" ]; then
  exit 0
fi
if [ "$(id -u)" -ne 0 ]; then
  echo "missing packages:$missing (run 'sudo $0' to install them)" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends $missing
