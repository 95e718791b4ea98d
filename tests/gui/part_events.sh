#!/bin/bash
# Desktop test of part events: real pointer and key input (xdotool) on the
# controls of a running script enters its bound labels with the event
# variables filled.  Run by CTest under xvfb-run.
# usage: part_events.sh SORAMOKU SCRIPT MENU_SCRIPT WORK_FOLDER
set -u
. "$(dirname "$0")/lib.sh"
runtime=$1
script=$2
menu_script=$3
work=$4
rm -rf "$work"
mkdir -p "$work"
cd "$work" || exit 1
cp "$script" events.smk
cp "$menu_script" menu.smk

title="そらもく"
text_of() { iconv -f CP932 -t UTF-8 "$1" | tr -d '\r'; }

"$runtime" events.smk >events.stdout 2>events.stderr &
pid=$!
stop() {
  kill "$pid" 2>/dev/null
  echo "FAIL: $*" >&2
  cat events.stderr >&2
  exit 1
}
wait_for 20 written ready.txt || stop "the script did not start"
wait_for 10 has_window "$title" || stop "no window named $title appeared"
eval "$(xdotool getwindowgeometry --shell "$(window_named "$title")")"

# The button is at (20,20) of the drawing area; the click lands 20 pixels
# inside it.  The time from the click to the label's file is reported.
xdotool mousemove $((X + 40)) $((Y + 30))
clicked_at=$(now_ms)
xdotool click 1
wait_for 10 written clicked.txt || stop "the click label did not run"
echo "click to label: $(($(now_ms) - clicked_at)) ms (polled every 50 ms)"
[ "$(text_of clicked.txt)" = "ボタン1:20" ] || stop "click variables: $(text_of clicked.txt)"

# Shift+A in the edit box: virtual key 65 with Shift held.
xdotool mousemove $((X + 50)) $((Y + 90)) click 1
xdotool key shift+a
wait_for 10 written key.txt || stop "the key label did not run"
expected=$(printf 'エディタ1:65:Shift')
[ "$(text_of key.txt)" = "$expected" ] || stop "key variables: $(text_of key.txt)"
kill "$pid"
wait "$pid" 2>/dev/null

# A menu item chosen with the pointer and the keyboard: its click label runs
# with the item as the event's part.
rm -f ready.txt
"$runtime" menu.smk >menu.stdout 2>menu.stderr &
pid=$!
wait_for 20 written ready.txt || stop "the menu script did not start"
wait_for 10 has_window "$title" || stop "no window named $title appeared"
eval "$(xdotool getwindowgeometry --shell "$(window_named "$title")")"
# The menu bar's first entry is at the window's top-left corner; its menu
# opens as windows of its own.
windows() { xdotool search --onlyvisible --class '.*' 2>/dev/null | wc -l; }
more_windows_than() { [ "$(windows)" -gt "$1" ]; }
before=$(windows)
xdotool mousemove $((X + 20)) $((Y + 12)) click 1
wait_for 10 more_windows_than "$before" || stop "the menu did not open"
xdotool key Down Return
wait_for 10 written menu.txt || stop "the menu label did not run"
[ "$(text_of menu.txt)" = "ファイル_開くメニュー:開く" ] || stop "menu variables: $(text_of menu.txt)"
kill "$pid"
echo "ok"
