#!/bin/bash
# Desktop tests of the main window on a virtual X server: it appears with
# the program's caption and a drawing area, the close box runs the close
# sequence (which may refuse), おわり and the error dialog close it, and
# -console keeps the program in the terminal.  Run by CTest under xvfb-run.
# usage: main_window.sh SORAMOKU CLOSE_WINDOW WORK_FOLDER
set -u
. "$(dirname "$0")/lib.sh"
runtime=$1
close_window=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
cd "$work" || exit 1

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Files the programs write are Shift-JIS.
file_says() { [ -f "$1" ] && [ "$(iconv -f CP932 -t UTF-8 "$1")" = "$2" ]; }

# start NAME: runs NAME.smk in the background; its pid is in $pid.
start() {
  "$runtime" "$1.smk" >"$1.stdout" 2>"$1.stderr" &
  pid=$!
}

# finish NAME STATUS: waits for the program to end and checks its status.
finish() {
  if ! wait_for 10 process_ended "$pid"; then
    fail "$1: the program did not end"
    kill "$pid" 2>/dev/null
    return
  fi
  wait "$pid"
  local status=$?
  [ "$status" -eq "$2" ] || fail "$1: exit status $status, expected $2 ($(cat "$1.stderr"))"
}

title="そらもく"

# 1. The window appears centred with a white drawing area and the program's
# output.  The first close is refused: its end processing sets itself again,
# which sets 終了不可能 to 1.  The second close runs it again and closes.
cat >close_box.smk <<'SCRIPT'
閉じた回数=0。
「終わり」に終了処理設定。
「デスクトップの窓」を表示。
待機。
*終わり
閉じた回数=閉じた回数+1。
「{閉じた回数}回目」を「close.txt」へ保存。
もし、閉じた回数=1ならば「終わり」に終了処理設定。
SCRIPT
start close_box
if wait_for 10 has_window "$title"; then
  window=$(window_named "$title")
  eval "$(xdotool getwindowgeometry --shell "$window")"
  [ "$WIDTH" -eq 633 ] && [ "$HEIGHT" -eq 447 ] || fail "close_box: window is ${WIDTH}x$HEIGHT, expected 633x447"
  [ "$X" -eq $(((1024 - 633) / 2)) ] && [ "$Y" -eq $(((768 - 447) / 2)) ] ||
    fail "close_box: window at $X,$Y, expected the centre of the screen"
  # The drawing area is painted once the window is mapped; a blank (black)
  # root shows through until then.
  painted() {
    import -window root screen.png &&
      convert screen.png -crop "${WIDTH}x$HEIGHT+$X+$Y" +repage window.png &&
      [ "$(convert window.png -format '%[fx:mean>0.9 && standard_deviation>0.01]' info:)" = 1 ]
  }
  wait_for 5 painted || fail "close_box: the window shows no white drawing area with text"
  "$close_window" "$window"
  wait_for 10 file_says close.txt "1回目" || fail "close_box: the end processing did not run on the first close"
  process_ended "$pid" && fail "close_box: the refused close ended the program"
  has_window "$title" || fail "close_box: the refused close hid the window"
  "$close_window" "$window"
  finish close_box 0
  file_says close.txt "2回目" || fail "close_box: the end processing did not run on the second close"
else
  fail "close_box: no window named $title appeared"
  kill "$pid" 2>/dev/null
fi

# 2. おわり closes the window from the program, after the end processing.
cat >owari.smk <<'SCRIPT'
「終わり」に終了処理設定。
おわり。
*終わり
「終わった」を「owari.txt」へ保存。
SCRIPT
start owari
finish owari 0
file_says owari.txt "終わった" || fail "owari: the end processing did not run"

# 3. The error dialog comes up over the window; closing it is 終了: the
# program ends with status 1.
error_title="実行中にエラーが発生しました。"
printf '「デスクトップの窓」を表示。\n存在しない命令です。\n' >error.smk
start error
if wait_for 10 has_window "$error_title"; then
  has_window "$title" || fail "error: the main window is not shown behind the error dialog"
  import -window root error.png
  "$close_window" "$(window_named "$error_title")"
  finish error 1
else
  fail "error: no error dialog appeared"
  kill "$pid" 2>/dev/null
fi

# 4. A program that says 母艦浮上 keeps its window hidden until it gets
# there (the second it waits first leaves time to see that).
cat >raise.smk <<'SCRIPT'
「隠れている」を「raise.txt」へ保存。
1秒待つ。
母艦浮上。
待機。
SCRIPT
start raise
wait_for 10 file_says raise.txt "隠れている" || fail "raise: the program did not start"
no_window "$title" || fail "raise: the window was shown before 母艦浮上"
if wait_for 10 has_window "$title"; then
  "$close_window" "$(window_named "$title")"
  finish raise 0
else
  fail "raise: 母艦浮上 did not show the window"
  kill "$pid" 2>/dev/null
fi

# 5. -console keeps the program in the terminal even with a display.
printf '「端末」を表示。\n' >console.smk
"$runtime" -console console.smk >console.stdout 2>console.stderr
status=$?
[ "$status" -eq 0 ] && [ "$(cat console.stdout)" = "端末" ] ||
  fail "console: status $status, output '$(cat console.stdout)'"

if [ "$failures" -ne 0 ]; then
  echo "$failures desktop check(s) failed" >&2
  exit 1
fi
echo "desktop checks passed"
