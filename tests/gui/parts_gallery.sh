#!/bin/bash
# Desktop test of the parts: a script makes one part of every kind on the
# mothership and writes each one's place and size; a screenshot cropped to
# each rectangle must show something (not the blank white of the drawing
# area).  Run by CTest under xvfb-run.
# usage: parts_gallery.sh SORAMOKU CLOSE_WINDOW SCRIPT WORK_FOLDER
set -u
. "$(dirname "$0")/lib.sh"
runtime=$1
close_window=$2
script=$3
work=$4
enter_work_folder "$work"
cp "$script" gallery.smk

title="そらもく"
rects_written() { [ -s rects.txt ]; }

start_program "$runtime" gallery
wait_for 20 rects_written || stop "the script wrote no rectangles"
wait_for 10 has_window "$title" || stop "no window named $title appeared"
window=$(window_named "$title")
eval "$(xdotool getwindowgeometry --shell "$window")"
iconv -f CP932 -t UTF-8 rects.txt | tr -d '\r' >rects.utf8
[ "$(wc -l <rects.utf8)" -ge 20 ] || stop "rectangles missing: $(cat rects.utf8)"

# Every part's region has something drawn on it: it is not flat, or its
# colour is not the drawing area's white.  The controls are painted once the
# window is mapped, so the screenshot is taken again until they all are.
blank=""
all_drawn() {
  import -window root screen.png || return 1
  blank=""
  while IFS=, read -r name x y w h; do
    [ -n "$name" ] || continue
    convert screen.png -crop "${w}x$h+$((X + x))+$((Y + y))" +repage "part.png"
    [ "$(convert part.png -format '%[fx:standard_deviation>0.01 || mean<0.97]' info:)" = 1 ] || blank="$blank $name"
  done <rects.utf8
  [ -z "$blank" ]
}
wait_for 10 all_drawn || stop "blank parts:$blank"
# The form is a window of its own.
has_window "別の窓" || stop "the form's window is not shown"
"$close_window" "$window"
wait_for 10 process_ended "$pid" || stop "the program did not end after the close"
wait "$pid"
status=$?
[ "$status" -eq 0 ] || stop "the program ended with status $status"
echo "every part is drawn"
