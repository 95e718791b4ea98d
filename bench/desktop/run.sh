#!/bin/bash
# Times キー送信 of 1,000 characters into another program's text field on a
# virtual X server and checks that every character arrived, in order: once
# ASCII typed key by key through XTest, once Japanese text, which travels
# through the clipboard.  Never part of CI.
#   bench/desktop/run.sh            (needs xvfb-run, xmessage not needed)
set -u
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24 -noreset" "$0" "$@"
fi
. "$here/../../tests/gui/lib.sh"
runtime=${RUNTIME:-$here/../../build/soramoku}
work=$(mktemp -d)
trap 'kill $typist 2>/dev/null; rm -rf "$work"' EXIT
cd "$work" || exit 1
cp "$here/typist.smk" "$here/typing.smk" .

# run NAME TEXT: types TEXT (UTF-8) and reports the time and whether it arrived.
run() {
  rm -f typed.txt typist-ready.txt time.txt start.txt
  "$runtime" typist.smk >/dev/null 2>&1 &
  typist=$!
  wait_for 20 written typist-ready.txt || { echo "$1: the target did not start"; return; }
  wait_for 10 has_window "入力窓" || { echo "$1: no target window"; return; }
  printf '%s' "$2" | iconv -f UTF-8 -t CP932 >keys.txt
  timeout 120 "$runtime" typing.smk >/dev/null 2>typing.stderr
  wait_for 10 written typed.txt || { echo "$1: nothing arrived"; cat typing.stderr; return; }
  if [ "$(iconv -f CP932 -t UTF-8 typed.txt)" = "$2" ]; then verdict="intact"; else verdict="DIFFERS"; fi
  # Until the target has taken every key: from the start mark to the file
  # the target writes when the button after the keys is pressed.
  arrived=$(echo "($(stat -c %.9Y typed.txt) - $(stat -c %.9Y start.txt)) * 1000 / 1" | bc)
  printf '%-10s %5d characters: sent in %5s ms, arrived in %5s ms, %s\n' "$1" "${#2}" "$(cat time.txt)" \
    "$arrived" "$verdict"
  kill $typist 2>/dev/null
  wait $typist 2>/dev/null
}

ascii=$(python3 -c "
import string
letters = string.ascii_letters + string.digits + ' .,:;!?-=_/*<>@#\$&|'
print(''.join(letters[(i * 7) % len(letters)] for i in range(1000)), end='')")
japanese=$(python3 -c "
kana = 'あいうえおかきくけこさしすせそたちつてとなにぬねのソ表能漢字'
print(''.join(kana[i % len(kana)] for i in range(1000)), end='')")
run ascii "$ascii"
run japanese "$japanese"
