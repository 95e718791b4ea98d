#!/bin/bash
# Desktop test of part events: real pointer and key input (xdotool) on the
# controls of a running script enters its bound labels with the event
# variables filled; a form resized from outside keeps its drawing.  A
# screenshot is kept after each step (step*.png in the work folder).  Run by
# CTest under xvfb-run.
# usage: part_events.sh SORAMOKU SCRIPT MENU_SCRIPT WORK_FOLDER
set -u
. "$(dirname "$0")/lib.sh"
runtime=$1
script=$2
menu_script=$3
work=$4
enter_work_folder "$work"
cp "$script" events.smk
cp "$menu_script" menu.smk

title="そらもく"
shot() { import -window root "$1.png"; }
# colour_at FILE X Y: the colour of a picture file's pixel as "r,g,b".
colour_at() {
  convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- |
    sed -n 's/^0,0: *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p'
}

start_program "$runtime" events
wait_for 20 written ready.txt || stop "the script did not start"
wait_for 10 has_window "$title" || stop "no window named $title appeared"
wait_for 10 has_window "描いた窓" || stop "the form did not appear"
eval "$(xdotool getwindowgeometry --shell "$(window_named "$title")")"
shot step1-started

# The button is at (20,20) of the drawing area; the click lands 20 pixels
# inside it; its label renames it before it reports.  The time from the
# click to the label's file is reported.
xdotool mousemove $((X + 40)) $((Y + 30))
clicked_at=$(now_ms)
xdotool click 1
wait_for 10 written clicked.txt || stop "the click label did not run"
echo "click to label: $(($(now_ms) - clicked_at)) ms (polled every 50 ms)"
[ "$(text_of clicked.txt)" = "押された:20" ] || stop "click variables: $(text_of clicked.txt)"
shot step2-button-clicked

# Shift+A in the edit box: virtual key 65 with Shift held.  The form took
# the keyboard when it was shown; without a window manager nobody hands it
# back on a click, so the test does what a window manager would.
xdotool windowfocus --sync "$(window_named "$title")"
xdotool mousemove $((X + 50)) $((Y + 90)) click 1
# Shift's own key-down runs the label first (key 16), so the test waits for A's.
xdotool key shift+a
wait_for 10 grep -q ":65:" key.txt || stop "the key label did not run for A: $(text_of key.txt)"
[ "$(text_of key.txt)" = "エディタ1:65:Shift" ] || stop "key variables: $(text_of key.txt)"
shot step3-key-typed

# Lines of the list clicked: the label sees the line's index and text.  The
# list is at (20,130) and its lines are 23 pixels high; the clicks land on
# different lines, so the toolkit never takes the second for a double click.
pick_line() {
  rm -f list.txt
  xdotool mousemove $((X + 50)) $((Y + 130 + 23 * $1 + 10)) click 1
  wait_for 10 written list.txt || stop "clicking line $1 of the list ran no label"
  [ "$(text_of list.txt)" = "$2" ] || stop "line $1 of the list: $(text_of list.txt)"
  shot "$3"
}
pick_line 0 "一覧:0:りんご" step4-first-line
pick_line 2 "一覧:2:ぶどう" step5-third-line

# The form is resized from outside: its picture grows with its client area,
# keeps the red square drawn at its top left and is blue (the form's colour)
# where it grew; the change label saves it.
form=$(window_named "描いた窓")
eval "$(xdotool getwindowgeometry --shell "$form" | sed 's/^/FORM_/')"
xdotool windowsize "$form" $((FORM_WIDTH + 40)) $((FORM_HEIGHT + 40))
wait_for 10 written resized.txt || stop "the form's change label did not run"
wait_for 10 written form.bmp || stop "the form's picture was not saved"
read -r saved_width saved_height <<<"$(identify -format '%w %h' form.bmp)"
[ "$saved_width" -ge $((FORM_WIDTH + 40)) ] && [ "$saved_height" -ge $((FORM_HEIGHT + 40)) ] ||
  stop "the form's picture is ${saved_width}x$saved_height after growing from ${FORM_WIDTH}x$FORM_HEIGHT"
[ "$(colour_at form.bmp 10 10)" = "255,0,0" ] || stop "the drawing was lost: $(colour_at form.bmp 10 10)"
[ "$(colour_at form.bmp $((saved_width - 5)) $((saved_height - 5)))" = "0,0,255" ] ||
  stop "the grown area is $(colour_at form.bmp $((saved_width - 5)) $((saved_height - 5)))"
on_screen() {
  shot step6-form-grown
  [ "$(colour_at step6-form-grown.png $((FORM_X + 10)) $((FORM_Y + 10)))" = "255,0,0" ] &&
    [ "$(colour_at step6-form-grown.png $((FORM_X + FORM_WIDTH + 30)) $((FORM_Y + FORM_HEIGHT + 30)))" = "0,0,255" ]
}
wait_for 10 on_screen || stop "the grown form does not show its picture"
kill "$pid"
wait "$pid" 2>/dev/null

# A menu item chosen with the pointer and the keyboard: its click label runs
# with the item as the event's part.
rm -f ready.txt
start_program "$runtime" menu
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
shot step7-menu-open
xdotool key Down Return
wait_for 10 written menu.txt || stop "the menu label did not run"
[ "$(text_of menu.txt)" = "ファイル_開くメニュー:開く" ] || stop "menu variables: $(text_of menu.txt)"
shot step8-menu-chosen
kill "$pid"
echo "ok"
