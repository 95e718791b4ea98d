#!/bin/bash
# Desktop test of the browser part: pages from files and from a server on
# 127.0.0.1, a document written as text, the history, a navigation the
# script refuses, the title, the pages drawn on the screen, a link the
# user clicks, and a link that asks for a new window, which the script sends
# to another browser part.  Run by CTest
# under xvfb-run.
# usage: browser.sh SORAMOKU SCRIPT WORK_FOLDER
set -u
. "$(dirname "$0")/lib.sh"
runtime=$1
script=$2
work=$3
rm -rf "$work"
mkdir -p "$work/www"
cd "$work" || exit 1

printf '<html><head><title>served</title></head><body bgcolor=#00FF00><p id="x">served page</p></body></html>' \
  >www/web.html
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory www >server.log 2>&1 &
server=$!
trap 'kill $server 2>/dev/null' EXIT
wait_for 10 python3 -c "import socket; socket.create_connection(('127.0.0.1', $port))" || {
  echo "FAIL: the page server did not start" >&2
  exit 1
}
sed "s/@PORT@/$port/g" "$script" >browser.smk

title="そらもく"

start_program "$runtime" browser
wait_for 60 written results.txt || stop "the script wrote no results"
wait_for 10 has_window "$title" || stop "no window named $title appeared"
window=$(window_named "$title")
eval "$(xdotool getwindowgeometry --shell "$window")"

here=$(pwd)
expected=$(cat <<TEXT
一:$here/one.html|頁一
戻った:<p>一頁</p>|頁一
進んだ:<a href=four.html><font size=7>四へ</font></a><p>二頁</p>
行き先:$here/three.html
拒んだ:$here/two.html
行き先:http://127.0.0.1:$port/web.html
網:http://127.0.0.1:$port/web.html|<p id="x">served page</p>
網:served
行き先:$here/two.html
変更:6
空:前の値
文書:<p>書いた文</p>
題:新しい題
TEXT
)
[ "$(text_of results.txt)" = "$expected" ] || stop "results differ: $(text_of results.txt)"

# Each page fills its browser with its background: the file two.html cyan,
# the written document magenta, the served page green.
shot_ok() { import -window root screen.png; }
wait_for 10 shot_ok || stop "no screenshot"
pixel() { convert screen.png -format "%[pixel:p{$(($X + $1)),$(($Y + $2))}]" info:; }
check() {
  local colour
  colour=$(pixel "$2" "$3")
  case "$colour" in *"$4"*|"$5") ;; *) stop "the $1 is not drawn at ($2,$3): $colour" ;; esac
}
check "file page" 250 150 "0,255,255" cyan
check "written document" 570 150 "255,0,255" magenta
check "served page" 250 370 "0,255,0" lime

# The user clicks the link on two.html: the script is told where the
# browser goes, and the page it reaches, red, is shown and read back.
xdotool mousemove $((X + 40)) $((Y + 40)) click 1
at_four() { [ "$(text_of now.txt)" = "$here/four.html" ]; }
wait_for 20 at_four || stop "the link did not lead to four.html: $(text_of now.txt)"
[ "$(text_of going.txt)" = "$here/four.html" ] || stop "the script was told of $(text_of going.txt)"
wait_for 10 shot_ok || stop "no screenshot"
check "page reached by the link" 250 150 "255,0,0" red

# four.html's link asks for a new window: the script hears of it and names
# the browser 網, where the page opens.
xdotool mousemove $((X + 40)) $((Y + 40)) click 1
wait_for 20 written newwin.txt || stop "the new window was not reported"
in_net() { [ "$(text_of net.txt)" = "$here/five.html" ]; }
wait_for 20 in_net || stop "the new window's page did not open in 網: $(text_of net.txt)"
wait_for 10 shot_ok || stop "no screenshot"
check "new window's page" 250 370 "0,0,255" blue
check "page that asked for the window" 250 150 "255,0,0" red

kill "$pid"
wait "$pid" 2>/dev/null
echo "ok"
