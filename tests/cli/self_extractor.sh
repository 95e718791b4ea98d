#!/bin/bash
# Self-extracting programs made by a script from a file list, from a ZIP
# archive and with folders dropped; each is run in the terminal and what it
# extracts is compared byte for byte with the originals.  A program holding
# a member that climbs out of the destination writes only the safe members
# and fails.
# usage: self_extractor.sh BUILD_FOLDER WORK_FOLDER
set -u
bin=$(cd "$1" && pwd)
work=$2
rm -rf "$work"
mkdir -p "$work/tmp"
cd "$work" || exit 1
work=$(pwd)
unset DISPLAY WAYLAND_DISPLAY
# The temporary archive of a file list lies inside the script's folder, so
# that the security check lets it be written without asking.
export TMPDIR="$work/tmp"

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

mkdir -p src/sub
printf 'first file\r\n' >src/a.txt
printf '日本語の中身\n' >src/日本語.txt
head -c 70000 /dev/urandom >src/sub/data.bin
python3 - <<'PY'
import zipfile
with zipfile.ZipFile("hostile.zip", "w") as z:
    z.writestr("ok.txt", "safe\n")
    z.writestr("../evil.txt", "escaped\n")
PY

cat >make.smk <<'SMK'
「src/a.txt」&改行&「src/日本語.txt」&改行&「src/sub」を「list.sfx」へ自己解凍書庫作成。
「src/a.txt」&改行&「src/日本語.txt」&改行&「src/sub」を「in.zip」へ圧縮。
「in.zip」を「zip.sfx」へ自己解凍書庫作成。
「hostile.zip」を「hostile.sfx」へ自己解凍書庫作成。
自己解凍書庫オプション=「-x0 -r2」
「src/a.txt」&改行&「src/sub」を「flat.sfx」へ自己解凍書庫作成。
「made」を言う。
SMK
out=$("$bin/soramoku-mini" make.smk 2>err.txt </dev/null)
[ "$out" = "made" ] || fail "making: output '$out', error $(cat err.txt)"
ls tmp | grep -q . && fail "temporary files left behind: $(ls tmp)"

# same FOLDER: the folder holds exactly the source files.
same() {
  for f in a.txt 日本語.txt sub/data.bin; do
    cmp -s "src/$f" "$1/$f" || fail "$1/$f differs from src/$f"
  done
  [ "$(cd "$1" && find . -type f | wc -l)" = 3 ] || fail "$1 holds other files: $(cd "$1" && find . -type f)"
}

for program in list zip; do
  [ -x $program.sfx ] || { fail "$program.sfx is not executable"; continue; }
  ./$program.sfx "out-$program" >out.txt 2>err.txt </dev/null
  status=$?
  [ $status = 0 ] || fail "$program.sfx: exit status $status: $(cat err.txt)"
  grep -qF "out-$program" out.txt || fail "$program.sfx: no report on standard output: $(cat out.txt)"
  same "out-$program"
done

# Without an argument the program extracts into its own folder, wherever it
# is started from.
mkdir -p own
cp list.sfx own/
(cd / && "$work/own/list.sfx" >/dev/null 2>"$work/err.txt" </dev/null) || fail "own folder: $(cat err.txt)"
rm own/list.sfx
same own

./flat.sfx out-flat >/dev/null 2>err.txt </dev/null || fail "flat.sfx: $(cat err.txt)"
cmp -s src/sub/data.bin out-flat/data.bin || fail "-x0 did not drop the folders"
[ -e out-flat/sub ] && fail "-x0 kept the folder sub"

./hostile.sfx out-hostile >/dev/null 2>err.txt </dev/null
status=$?
[ $status = 1 ] || fail "hostile.sfx: exit status $status"
grep -qF '解凍先の外を指すため書き出さなかったファイルがあります: "../evil.txt"' err.txt ||
  fail "hostile.sfx: refusal not reported: $(cat err.txt)"
[ -e evil.txt ] && fail "hostile.sfx wrote outside its destination"
[ "$(cat out-hostile/ok.txt 2>/dev/null)" = safe ] || fail "hostile.sfx did not write the safe member"

./list.sfx one two >/dev/null 2>err.txt </dev/null
[ $? = 2 ] || fail "two destinations accepted"
grep -qF '使い方: list.sfx' err.txt || fail "no usage line: $(cat err.txt)"

# Each program carries a whole runtime: do not keep them after a pass.
[ $failures = 0 ] && rm -f ./*.sfx && echo "all self-extractor checks passed"
exit $((failures > 0))
