#!/bin/bash
# Desktop tests of the dialog commands in a whole program on a virtual X
# server: each script opens a dialog, the test answers it with keys through
# the X server (xdotool) and reads the answer the script wrote to a file.
# Screenshots of the open dialogs go to the work folder.  Run by CTest under
# xvfb-run.
# usage: dialog_commands.sh SORAMOKU WORK_FOLDER
set -u
. "$(dirname "$0")/lib.sh"
# A dialog may share its caption with the main window: the newest window
# of that caption is the one wanted here.
window_named() {
  local id
  id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -n 1)
  [ -n "$id" ] && echo "$id"
}
runtime=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
cd "$work" || exit 1

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The newest visible window whose whole caption is $1: a dialog captioned
# like the main window is found rather than the window behind it.
# Files the programs write are Shift-JIS.
file_says() { [ -f "$1" ] && [ "$(iconv -f CP932 -t UTF-8 "$1")" = "$2" ]; }

# drawn WINDOW FILE: the screen, saved to FILE, shows the window painted
# (light dialog colours where the bare root is black).
drawn() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  ((X < 0)) && X=0
  ((Y < 0)) && Y=0
  import -window root "$2" &&
    [ "$(convert "$2" -crop "${WIDTH}x$HEIGHT+$X+$Y" +repage -format '%[fx:mean>0.5]' info:)" = 1 ]
}

# answer NAME CAPTION EXPECTED KEYS...: runs NAME.smk, waits for the window
# CAPTION, saves a screenshot, gives it the focus and sends KEYS ("type:TEXT"
# types TEXT, anything else is a key name); then the script must write
# EXPECTED to NAME.txt and end.  An EXPECTED of "~REGEX" must match instead.
answer() {
  local name=$1 caption=$2 expected=$3
  shift 3
  "$runtime" "$name.smk" >"$name.stdout" 2>"$name.stderr" &
  local pid=$!
  if ! wait_for 10 has_window "$caption"; then
    fail "$name: no window named $caption appeared ($(cat "$name.stderr"))"
    kill "$pid" 2>/dev/null
    return
  fi
  local window
  window=$(window_named "$caption")
  # Keys sent before the dialog has drawn itself can be lost.
  wait_for 10 drawn "$window" "$name.png" || fail "$name: the dialog was not drawn"
  xdotool windowfocus --sync "$window"
  for key in "$@"; do
    case $key in
      type:*) xdotool type --delay 20 "${key#type:}" ;;
      *) xdotool key "$key" ;;
    esac
  done
  if ! wait_for 10 process_ended "$pid"; then
    fail "$name: the program did not end"
    kill "$pid" 2>/dev/null
    return
  fi
  if [[ $expected == "~"* ]]; then
    [[ $(iconv -f CP932 -t UTF-8 "$name.txt" 2>/dev/null) =~ ${expected#\~} ]] ||
      fail "$name: wrote '$(iconv -f CP932 -t UTF-8 "$name.txt" 2>/dev/null)', expected to match ${expected#\~}"
    return
  fi
  file_says "$name.txt" "$expected" || fail "$name: wrote '$(iconv -f CP932 -t UTF-8 "$name.txt" 2>/dev/null)', expected '$expected'"
}

# A number typed into 尋ねる comes back as a number.
cat >ask.smk <<'SCRIPT'
ダイアログタイトル=「質問」。
「好きな数は？」と尋ねる。
(それ+1)を「ask.txt」へ保存。
おわり。
SCRIPT
answer ask "質問" "124" type:123 Return

# A password typed and confirmed with Enter; a text is a string.
cat >password.smk <<'SCRIPT'
ダイアログタイトル=「合言葉」。
「合言葉は？」のパスワード入力。
それを「password.txt」へ保存。
おわり。
SCRIPT
answer password "合言葉" "open sesame" "type:open sesame" Return

# Escape cancels: それ is ダイアログキャンセルの値.
cat >ask_cancel.smk <<'SCRIPT'
ダイアログタイトル=「質問」。
ダイアログキャンセルの値=「取り消し」。
「名前は？」と尋ねる。
それを「ask_cancel.txt」へ保存。
おわり。
SCRIPT
answer ask_cancel "質問" "取り消し" Escape

# 三択's Escape is cancel (2).
cat >three.smk <<'SCRIPT'
母艦=「三択の題」。
「保存しますか？」と三択。
それを「three.txt」へ保存。
おわり。
SCRIPT
answer three "三択の題" "2" Escape

# The choice list: a typed key picks the item that starts with it.
cat >choice.smk <<'SCRIPT'
ダイアログタイトル=「選択」。
「どれ？」が「apple|banana|cherry」のどれか尋ねる。
それを「choice.txt」へ保存。
おわり。
SCRIPT
answer choice "選択" "cherry" type:c Return

# The buttons: Tab moves to the second button, Return presses it.
cat >buttons.smk <<'SCRIPT'
ダイアログタイトル=「ボタン」。
「閉じる前に」を「保存
破棄
やめる」のボタンで選択。
それを「buttons.txt」へ保存。
おわり。
SCRIPT
answer buttons "ボタン" "破棄" Tab Return

# The toolkit's file chooser: a typed path comes back whole.
echo data >pick.txt
cat >open_file.smk <<'SCRIPT'
「txt」の読込ファイル選択。
それを「open_file.txt」へ保存。
おわり。
SCRIPT
answer open_file "Select a file" "$work/pick.txt" "type:$work/pick.txt" Return

# The save chooser starts in the current folder with ダイアログ初期値 as
# the name and adds the first filter's extension to a name without one.
cat >save_file.smk <<'SCRIPT'
ダイアログ初期値=「new」。
「テキスト|*.txt|全部|*.*」の書込ファイル選択。
それを「save_file.txt」へ保存。
おわり。
SCRIPT
answer save_file "Select a file" "$work/new.txt" Return

# Enter closes the message box of 言う.
cat >say.smk <<'SCRIPT'
ダイアログタイトル=「お知らせ」。
「こんにちは」と言う。
「閉じた」を「say.txt」へ保存。
おわり。
SCRIPT
answer say "お知らせ" "閉じた" Return

# Text typed into the notepad is added to its text; Escape keeps it.
cat >memo.smk <<'SCRIPT'
ダイアログタイトル=「メモ」。
「前」のメモ記入。
それを「memo.txt」へ保存。
おわり。
SCRIPT
answer memo "メモ" "前abc" type:abc Escape

# The toolkit's font chooser: its first font, as a font style field.
cat >font.smk <<'SCRIPT'
フォント選択。
それを「font.txt」へ保存。
おわり。
SCRIPT
answer font "Choose font" "~^[^|]+\|[^|]*\|[0-9]+\$" Return

# The folder chooser starts in the current folder; its path ends in "/".
cat >folder.smk <<'SCRIPT'
フォルダ選択。
それを「folder.txt」へ保存。
おわり。
SCRIPT
answer folder "Select a directory" "$work/" Return

# The debug dialog: its keys continue (Alt+O) or break off (Alt+C) the run.
cat >debug.smk <<'SCRIPT'
見える値=「グリッドに出る」。
デバッグ。
「続いた」を「debug.txt」へ保存。
おわり。
SCRIPT
answer debug "デバッグダイアログ" "続いた" alt+o
cat >debug_break.smk <<'SCRIPT'
「前」を「debug_break.txt」へ保存。
デバッグ。
「後」を「debug_break.txt」へ保存。
SCRIPT
answer debug_break "デバッグダイアログ" "前" alt+c

if [ "$failures" -ne 0 ]; then
  echo "$failures dialog check(s) failed" >&2
  exit 1
fi
echo "dialog checks passed"
