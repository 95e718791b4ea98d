#!/bin/bash
# Installation into a staging folder: exactly the expected files, a desktop
# entry and MIME type that agree, an installed runtime that runs, and
# `make uninstall` taking every file away again.
# usage: install.sh BUILD_FOLDER SOURCE_FOLDER WORK_FOLDER
set -u
build=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
work=$3
rm -rf "$work"
mkdir -p "$work"
cd "$work" || exit 1

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

DESTDIR="$work/root" cmake --install "$build" --prefix /usr >install.log 2>&1 || fail "cmake --install: $(cat install.log)"

cat >expected.txt <<'LIST'
/usr/bin/soramoku
/usr/bin/soramoku-mini
/usr/share/applications/soramoku.desktop
/usr/share/doc/soramoku/README.md
/usr/share/doc/soramoku/commands.md
/usr/share/doc/soramoku/hello.smk
/usr/share/man/man1/soramoku-mini.1
/usr/share/man/man1/soramoku.1
/usr/share/mime/packages/soramoku.xml
/usr/libexec/soramoku/office_bridge.py
LIST
# The runtime's modules (desktop, mixer, web view), where the build has them.
# They go to the library folder the build was configured with (a multiarch
# one once the build was configured for /usr, as make deb does).
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$build/CMakeCache.txt")
for module in desktop sound webview; do
  [ -f "$build/soramoku-$module.so" ] && echo "/usr/${libdir:-lib}/soramoku/soramoku-$module.so" >>expected.txt
done
(cd root && find . -type f -o -type l) | sed 's/^\.//' | LC_ALL=C sort >installed.txt
LC_ALL=C sort -o expected.txt expected.txt
diff expected.txt installed.txt >diff.txt || fail "installed files differ:
$(cat diff.txt)"

share=root/usr/share
grep -qx 'MimeType=text/x-soramoku;' $share/applications/soramoku.desktop || fail "desktop entry lacks the MIME type"
grep -qx 'Exec=soramoku %f' $share/applications/soramoku.desktop || fail "desktop entry does not start soramoku"
grep -q '<mime-type type="text/x-soramoku">' $share/mime/packages/soramoku.xml || fail "MIME entry lacks its type"
grep -q '<glob pattern="\*.smk"/>' $share/mime/packages/soramoku.xml || fail "MIME entry lacks *.smk"
grep -q '^\.TH SORAMOKU 1' $share/man/man1/soramoku.1 || fail "manual page is not a man(7) page"
grep -q '@DOCDIR@' $share/man/man1/soramoku.1 && fail "manual page still holds @DOCDIR@"

out=$(root/usr/bin/soramoku-mini "$src/examples/hello.smk" 2>&1)
[ "$out" = "こんにちは" ] || fail "installed runtime printed '$out'"

# The list names installed paths, DESTDIR goes in front.  The folder the
# desktop databases would be refreshed in does not exist: nothing is
# written beside the staged files.
cp "$build/install_manifest.txt" installed-files.txt
make -s -C "$src" uninstall BUILD="$build" INSTALLED_LIST="$work/installed-files.txt" DESTDIR="$work/root" \
  PREFIX="$work/none" \
  >uninstall.log 2>&1 || fail "make uninstall: $(cat uninstall.log)"
left=$(cd root && find . -type f -o -type l)
[ -z "$left" ] || fail "left after uninstall: $left"

if [ $failures -ne 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
