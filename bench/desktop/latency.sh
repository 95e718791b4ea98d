#!/bin/bash
# Measures the time from a click sent through XTest to the first statement
# of the button's click label, on a virtual X server: COUNT clicks (50 by
# default), median and maximum.  Never part of CI.
#   bench/desktop/latency.sh [COUNT]
set -u
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24 -noreset" "$0" "$@"
fi
. "$here/../../tests/gui/lib.sh"
runtime=${RUNTIME:-$here/../../build/soramoku}
count=${1:-50}
work=$(mktemp -d)
trap 'kill $program 2>/dev/null; rm -rf "$work"' EXIT
cd "$work" || exit 1
cc -O2 -o clicker "$here/clicker.c" -lXtst -lX11 || exit 1
cp "$here/clicked.smk" .
"$runtime" clicked.smk >/dev/null 2>program.stderr &
program=$!
wait_for 20 written ready.txt || { echo "the program did not start"; cat program.stderr; exit 1; }
wait_for 10 has_window "そらもく" || { echo "no window"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$(window_named "そらもく")")"
# The buttons stand at (20,20) and (200,20) of the drawing area.
./clicker $((X + 35)) $((Y + 30)) $((X + 215)) $((Y + 30)) "$count" tick.txt
