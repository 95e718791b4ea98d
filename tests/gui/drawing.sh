#!/bin/bash
# Desktop test of drawing: shapes a script draws on the mothership show in
# its window once the program waits for events; pixels of the screenshot
# are checked inside and outside the shapes.  Run by CTest under xvfb-run.
# usage: drawing.sh SORAMOKU SCRIPT WORK_FOLDER
set -u
. "$(dirname "$0")/lib.sh"
runtime=$1
script=$2
work=$3
enter_work_folder "$work"
cp "$script" drawing.smk

title="そらもく"
# pixel X Y: the colour of the screen at (X, Y) of the window's client area
# as "r,g,b".
pixel() {
  import -window root screen.png
  convert screen.png -crop "1x1+$((X + $1))+$((Y + $2))" -depth 8 txt:- |
    sed -n 's/^0,0: *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p'
}
shows() { [ "$(pixel "$1" "$2")" = "$3" ]; }

start_program "$runtime" drawing
wait_for 20 written ready.txt || stop "the script did not start"
wait_for 10 has_window "$title" || stop "no window named $title appeared"
eval "$(xdotool getwindowgeometry --shell "$(window_named "$title")")"
# The drawing reaches the window within the refresh interval.
wait_for 10 shows 100 60 0,0,255 || stop "inside the rectangle: $(pixel 100 60)"
shows 10 10 255,0,0 || stop "the rectangle's pen: $(pixel 10 10)"
shows 310 80 0,255,0 || stop "inside the ellipse: $(pixel 310 80)"
shows 500 300 255,255,255 || stop "outside the shapes: $(pixel 500 300)"
cp screen.png drawing.png
kill "$pid"
echo "ok"
