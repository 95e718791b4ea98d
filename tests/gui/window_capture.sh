#!/bin/bash
# Desktop test of 窓キャプチャー: another program's red window is found by
# its title, raised and read off the screen into the main window's drawing,
# where the script reads a pixel back; a title no window has draws nothing
# and is no error.  Run by CTest under xvfb-run.
# usage: window_capture.sh SORAMOKU WORK_FOLDER
set -u
. "$(dirname "$0")/lib.sh"
runtime=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
cd "$work" || exit 1

xmessage -xrm '*background: red' -xrm '*foreground: red' -geometry 200x120+0+0 -title capture-target \
  "                    " &
target=$!
trap 'kill $target 2>/dev/null' EXIT
wait_for 10 has_window capture-target || { echo "FAIL: the window to capture did not appear" >&2; exit 1; }

cat >capture.smk <<'SCRIPT'
「capture-target」を窓キャプチャー。
「10,10」を座標色取得。
それを「capture.txt」へ保存。
「無い窓」を窓キャプチャー。
「続いた」を「missing.txt」へ保存。
おわり。
SCRIPT
"$runtime" capture.smk >capture.stdout 2>capture.stderr &
pid=$!
if ! wait_for 20 process_ended "$pid"; then
  kill "$pid" 2>/dev/null
  echo "FAIL: the capturing program did not end ($(cat capture.stderr))" >&2
  exit 1
fi
import -window root screen.png
failures=0
[ "$(cat capture.txt 2>/dev/null)" = 255 ] || {
  echo "FAIL: the captured pixel reads '$(cat capture.txt 2>/dev/null)', expected red (255)" >&2
  failures=1
}
[ "$(iconv -f CP932 -t UTF-8 missing.txt 2>/dev/null)" = 続いた ] || {
  echo "FAIL: a missing window stopped the program ($(cat capture.stderr))" >&2
  failures=1
}
exit "$failures"
