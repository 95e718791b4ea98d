#!/bin/sh
# Builds the Debian package from a tree staged by `make install PREFIX=/usr
# DESTDIR=ROOT`.  Dependencies come from the shared libraries the two
# executables link (dpkg-shlibdeps); the package lands in OUT.
# usage: build-deb.sh ROOT OUT
set -eu
root=$(cd "$1" && pwd)
out=$(mkdir -p "$2" && cd "$2" && pwd)
here=$(cd "$(dirname "$0")/.." && pwd)

version=$(sed -n 's/^project(soramoku VERSION \([0-9.]*\).*/\1/p' "$here/CMakeLists.txt")
arch=$(dpkg --print-architecture)

# Manual pages are compressed in a package; the mini runtime's page is a
# link to the main one.
gzip -9nf "$root"/usr/share/man/man1/*.1
rm -f "$root/usr/share/man/man1/soramoku-mini.1.gz"
ln -s soramoku.1.gz "$root/usr/share/man/man1/soramoku-mini.1.gz"

# dpkg-shlibdeps reads the package list from debian/control of the folder
# it runs in.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/debian"
printf 'Source: soramoku\n\nPackage: soramoku\nArchitecture: any\n' >"$work/debian/control"
# The runtime's modules (desktop, mixer, web view) add their libraries.
set -- -e"$root/usr/bin/soramoku" -e"$root/usr/bin/soramoku-mini"
for module in "$root"/usr/lib/soramoku/*.so "$root"/usr/lib/*/soramoku/*.so; do
  if [ -f "$module" ]; then set -- "$@" -e"$module"; fi
done
depends=$(cd "$work" && dpkg-shlibdeps -O "$@" 2>/dev/null |
          sed -n 's/^shlibs:Depends=//p')
if [ -z "$depends" ]; then
  echo "build-deb.sh: dpkg-shlibdeps found no dependencies" >&2
  exit 1
fi

mkdir -p "$root/DEBIAN"
cat >"$root/DEBIAN/control" <<CONTROL
Package: soramoku
Version: $version-1
Architecture: $arch
Maintainer: soramoku developers <soramoku@localhost>
Installed-Size: $(du -sk --exclude=DEBIAN "$root" | cut -f1)
Depends: $depends
Recommends: fonts-ipafont-gothic, fonts-ipafont-mincho, shared-mime-info, desktop-file-utils
Section: interpreters
Priority: optional
Description: runtime for scripts written as Japanese sentences
 Runs .smk scripts: soramoku uses the desktop when a display is available
 and the terminal otherwise; soramoku-mini is the terminal-only runtime.
 Includes the manual page, the command reference and the desktop's
 association of .smk files with the runtime.
CONTROL

package="$out/soramoku_${version}-1_${arch}.deb"
dpkg-deb --root-owner-group --build "$root" "$package" >/dev/null
echo "$package"
