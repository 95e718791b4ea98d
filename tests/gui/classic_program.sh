#!/bin/bash
# Desktop test of a small program as a person uses it: text typed into an
# edit box, a button whose label copies it to a label and appends it to a
# list, and a menu item that ends the program.  A screenshot is kept after
# each step (step*.png in the work folder).  Run by CTest under xvfb-run.
# usage: classic_program.sh SORAMOKU SCRIPT WORK_FOLDER
set -u
. "$(dirname "$0")/lib.sh"
runtime=$1
script=$2
work=$3
enter_work_folder "$work"
cp "$script" classic.smk

title="そらもく"
boot_ms() { /usr/bin/python3 -c 'import time; print(int(time.clock_gettime(time.CLOCK_BOOTTIME) * 1000))'; }
shot() { import -window root "$1.png"; }

start_program "$runtime" classic
wait_for 20 written ready.txt || stop "the script did not start"
wait_for 10 has_window "$title" || stop "no window named $title appeared"
eval "$(xdotool getwindowgeometry --shell "$(window_named "$title")")"
shot step1-started

# The drawing area starts below the menu bar: a click on the empty
# mothership reports where it landed in the area's own pixels.
xdotool mousemove $((X + 400)) $((Y + 300)) click 1
wait_for 10 written origin.txt || stop "the mothership's click label did not run"
IFS=, read -r mouse_x mouse_y <<<"$(text_of origin.txt)"
left=$((X + 400 - mouse_x))
top=$((Y + 300 - mouse_y))

# type TEXT: replaces the edit box's text with TEXT, typed key by key.
type_into_edit() {
  xdotool mousemove $((left + 40)) $((top + 30)) click 1
  xdotool key ctrl+a BackSpace
  xdotool type --delay 20 "$1"
}
# press EXPECTED STEP: clicks the button and waits for the label's report.
press() {
  rm -f added.txt tick.txt
  xdotool mousemove $((left + 40)) $((top + 70))
  local clicked_at
  clicked_at=$(boot_ms)
  xdotool click 1
  wait_for 10 written added.txt || stop "the button's click label did not run"
  echo "click to label's first statement: $(($(text_of tick.txt) - clicked_at)) ms (xdotool start included)"
  [ "$(text_of added.txt)" = "$1" ] || stop "after $2: $(text_of added.txt)"
  shot "$2"
}
type_into_edit apple
shot step2-typed
press "apple|apple" step3-first-added
type_into_edit pear
press "$(printf 'pear|apple\npear')" step4-second-added

# ファイル → 終了 with the pointer and the keyboard ends the program.
windows() { xdotool search --onlyvisible --class '.*' 2>/dev/null | wc -l; }
more_windows_than() { [ "$(windows)" -gt "$1" ]; }
before=$(windows)
xdotool mousemove $((X + 20)) $((Y + 12)) click 1
wait_for 10 more_windows_than "$before" || stop "the menu did not open"
shot step5-menu-open
xdotool key Down Return
wait_for 10 written closed.txt || stop "the menu's click label did not run"
wait_for 10 process_ended "$pid" || stop "the program did not end after 終了"
echo "ok"
