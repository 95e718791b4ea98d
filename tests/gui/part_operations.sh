#!/bin/bash
# Desktop test of the operations on parts: edit operations and the clipboard
# within one program, tab pages, the focus (keys typed go to the part given
# it), the stacking of overlapping panels (a click lands on the one brought
# to the front), round corners (the corner shows the parent) and browser
# documents.  Run by CTest under xvfb-run.
# usage: part_operations.sh SORAMOKU SCRIPT WORK_FOLDER
set -u
. "$(dirname "$0")/lib.sh"
runtime=$1
script=$2
work=$3
enter_work_folder "$work"
cp "$script" operations.smk

title="そらもく"

start_program "$runtime" operations
wait_for 20 written ready.txt || stop "the script did not start"
wait_for 10 has_window "$title" || stop "no window named $title appeared"
window=$(window_named "$title")
eval "$(xdotool getwindowgeometry --shell "$window")"

expected=$(cat <<'TEXT'
切り取り:あえお:いう
貼り付け:あえおいう
戻す:あえお
全部:あえお
コピー:表ソ十
Tエディタ:一二三
タブ:二
三

戻った:<p>一頁</p>
進んだ:<p>二頁</p>
文書:<p>書いた</p>
中央:75,40
TEXT
)
[ "$(text_of results.txt)" = "$expected" ] || stop "results differ: $(text_of results.txt)"

# The rich editor's document: 太字 in 20 points, the rest in the editor's
# own font.
grep -q "fs40 \\\\'91\\\\'be\\\\'8e\\\\'9a}" rich.rtf || stop "the rich text lacks the styled run: $(cat rich.rtf)"

# The edit box has the focus: typed keys go into it.
xdotool type --delay 50 xyz
wait_for 10 written typed.txt || stop "typing did not reach the focused edit box"
[ "$(text_of typed.txt)" = "xyz" ] || stop "typed: $(text_of typed.txt)"

# The panels overlap from (70,280) to (130,330); the red one is in front.
shot_ok() { import -window root screen.png; }
wait_for 10 shot_ok || stop "no screenshot"
pixel() { convert screen.png -format "%[pixel:p{$(($X + $1)),$(($Y + $2))}]" info:; }
overlap=$(pixel 100 300)
case "$overlap" in
  *255,0,0*|red) ;;
  *) stop "the panel brought to the front is not on top: $overlap" ;;
esac
xdotool mousemove $((X + 100)) $((Y + 300)) click 1
wait_for 10 written clicked.txt || stop "the click reached no panel"
[ "$(text_of clicked.txt)" = "上" ] || stop "the click reached $(text_of clicked.txt)"

# The round panel at (300,300), 100 × 100: its middle is green, its corner
# pixel is not.
middle=$(pixel 350 350)
corner=$(pixel 304 304)
case "$middle" in *0,255,0*|lime) ;; *) stop "the round panel is not drawn: $middle" ;; esac
case "$corner" in *0,255,0*|lime) stop "the corner is not cut: $corner" ;; esac

kill "$pid"
wait "$pid" 2>/dev/null
echo "ok"
