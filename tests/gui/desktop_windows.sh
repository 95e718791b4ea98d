#!/bin/bash
# Desktop test of other programs' windows, keys and the mouse: a script
# finds an xmessage window by title and class, lists it, moves, sizes and
# renames it, then types ASCII and Japanese text into another program's edit
# box and presses its button.  Each step is checked independently with
# xdotool and xprop, and through the file the second program writes.
# Run by CTest under xvfb-run.
# usage: desktop_windows.sh SORAMOKU DRIVER_SCRIPT TYPIST_SCRIPT WORK_FOLDER
set -u
. "$(dirname "$0")/lib.sh"
runtime=$1
driver=$2
typist=$3
work=$4
enter_work_folder "$work"
cp "$driver" driver.smk
cp "$typist" typist.smk

pids=()
stop() {
  echo "FAIL: $*" >&2
  for file in driver.stderr typist.stderr; do [ -s "$file" ] && cat "$file" >&2; done
  kill "${pids[@]}" 2>/dev/null
  exit 1
}
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
# line KEY: the value the driver wrote for KEY in result.txt.
line() { text_of result.txt | sed -n "s/^$1://p"; }

xmessage -name soraprobe -title sora-probe -geometry 200x80+600+20 "probe" &
pids+=($!)
# A second one whose okay button the script presses; its layout is the
# same as the probe's at the same size, so the button is 21,185 inside it.
xmessage -name xmessage -title sora-button -print -geometry 400x200+520+120 "press okay" >button.stdout &
button_pid=$!
pids+=($button_pid)
"$runtime" typist.smk >typist.stdout 2>typist.stderr &
pids+=($!)
wait_for 10 has_window sora-probe || stop "xmessage did not appear"
wait_for 10 has_window sora-button || stop "the second xmessage did not appear"
button=$(window_named sora-button)
wait_for 20 written typist-ready.txt || stop "the typing target did not start"
wait_for 10 has_window "入力窓" || stop "the typing target's window did not appear"
probe=$(window_named sora-probe)
target=$(window_named "入力窓")

"$runtime" driver.smk >driver.stdout 2>driver.stderr &
driver_pid=$!
pids+=($driver_pid)
wait_for 60 process_ended "$driver_pid" || stop "the driver did not end"
wait "$driver_pid" || stop "the driver failed: $(cat driver.stderr)"
[ -f result.txt ] || stop "the driver wrote no result"

# Finding by title, by class alone, by instance and title.
[ "$(line 題)" = "$probe" ] || fail "by title: $(line 題), xdotool says $probe"
[ "$(line 類)" = "$probe" ] || fail "by class: $(line 類)"
[ "$(line 類だけ)" = "$probe" ] || fail "by class alone: $(line 類だけ)"
[ "$(line 類と題)" = "$probe" ] || fail "by class and title: $(line 類と題)"
text_of list.txt | grep -qx "$probe,Xmessage,sora-probe,可視" || fail "listing: $(text_of list.txt)"
text_of titles.txt | grep -qx "sora-probe" || fail "titles: $(text_of titles.txt)"
text_of titles.txt | grep -qx "入力窓" || fail "titles: $(text_of titles.txt)"

# Moved and sized: the script's rectangle includes its right and bottom
# edges and the window's X border.
border=$(xwininfo -id "$probe" | sed -n 's/^ *Border width: //p')
eval "$(xdotool getwindowgeometry --shell "$probe")"
[ "$X,$Y,$((WIDTH + 2 * border)),$((HEIGHT + 2 * border))" = "100,120,400,200" ] ||
  fail "probe geometry $X,$Y,${WIDTH}x$HEIGHT, border $border"
[ "$(line サイズ)" = "(100,120,500,320)" ] || fail "size read back: $(line サイズ)"
# The new title is written for both old and new readers.
[ "$(line 新題)" = "日本語の題ソ表" ] || fail "title read back: $(line 新題)"
name=$(LC_ALL=C.UTF-8 xprop -id "$probe" _NET_WM_NAME)
[ "$name" = '_NET_WM_NAME(UTF8_STRING) = "日本語の題ソ表"' ] || fail "title in X: $name"
[ "$(line 親)" = "0" ] || fail "parent of a top-level window: $(line 親)"
[ "$(line 点)" = "$probe" ] || fail "window at (150,150): $(line 点)"
[ "$(line マウス)" = "300,200" ] || fail "mouse: $(line マウス)"
eval "$(xdotool getwindowgeometry --shell "$target")"
[ "$X,$Y" = "0,400" ] || fail "the typing target was not moved: $X,$Y"
[ "$(line クリック先)" = "$target" ] || fail "clicked window: $(line クリック先)"

# The innermost window under the okay button lies inside the second
# xmessage and is listed among its descendants; clicking there pressed it.
inner=$(line 内点)
[ "$inner" != 0 ] || fail "no window under the okay button"
case ",$(line 内親)," in
  *",$button,"*) ;;
  *) fail "the parents of $inner ($(line 内親)) do not lead to $button" ;;
esac
text_of children.txt | grep -q "^$inner,.*,0\$" || fail "descendants of $button: $(text_of children.txt)"
[ "$(line 内クリック先)" != 0 ] || fail "nothing under the okay button"
wait_for 10 process_ended "$button_pid" || fail "the okay button was not pressed"
[ "$(cat button.stdout)" = "okay" ] || fail "xmessage said: $(cat button.stdout)"

# The text typed, Japanese through the clipboard, arrives in order; the
# clipboard holds what it held before.
wait_for 10 written typed.txt || fail "the button was not pressed"
[ "$(text_of typed.txt)" = "aXbCD日本語ソ表!" ] || fail "typed text: $(text_of typed.txt)"
[ "$(line クリップボード)" = "元の中身" ] || fail "clipboard afterwards: $(line クリップボード)"
# A handle of the script's own part reaches the part's text.
[ "$(line 部品)" = "自分で書いた" ] || fail "own part's text after setting: $(line 部品)"
[ "$(line 部品読)" = "自分で書いた" ] || fail "own part's text read by handle: $(line 部品読)"
# アクティブ with a wildcard gave the renamed probe the keyboard.
focus=$(xdotool getwindowfocus -f)
[ "$focus" = "$probe" ] || fail "focus is on $focus, expected the probe $probe"

import -window root screen.png 2>/dev/null
kill "${pids[@]}" 2>/dev/null
[ "$failures" -eq 0 ] || exit 1
echo "ok"
