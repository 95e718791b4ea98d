#!/bin/bash
# Desktop test of the animation box's button look, hover mode and sound
# effect: the pointer is moved over the boxes with xdotool, the screen is
# read back, and the sound goes to SDL's disk driver.  Run by CTest under
# xvfb-run.
# usage: anime_box.sh SORAMOKU SCRIPT WORK_FOLDER
set -u
. "$(dirname "$0")/lib.sh"
runtime=$1
script=$2
work=$3
enter_work_folder "$work"
cp "$script" anime.smk
for picture in gray:808080 red:FF0000 blue:0000FF green:00FF00; do
  convert -size 60x40 "xc:#${picture#*:}" "BMP3:${picture%%:*}.bmp"
done
# Half a second of a loud square wave, 16-bit mono.
python3 - <<'PYTHON'
import struct, wave
with wave.open("tone.wav", "wb") as out:
    out.setnchannels(1)
    out.setsampwidth(2)
    out.setframerate(22050)
    out.writeframes(b"".join(struct.pack("<h", 12000 if (i // 25) % 2 else -12000) for i in range(11025)))
PYTHON

title="そらもく"

SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw" start_program "$runtime" anime
wait_for 20 written ready.txt || stop "the script did not start"
[ "$(text_of ready.txt)" = "60,40,1,2,tone.wav" ] || stop "read back: $(text_of ready.txt)"
wait_for 10 has_window "$title" || stop "no window named $title appeared"
window=$(window_named "$title")
eval "$(xdotool getwindowgeometry --shell "$window")"

# pixel_is X Y COLOUR...: the pixel at (X, Y) of the client area, read from a
# fresh screenshot, matches one of the colours.
pixel_is() {
  import -window root screen.png 2>/dev/null || return 1
  local colour
  colour=$(convert screen.png -format "%[pixel:p{$(($X + $1)),$(($Y + $2))}]" info:)
  shift 2
  for want in "$@"; do [[ "$colour" == *"$want"* ]] && return 0; done
  echo "$colour" >last_colour.txt
  return 1
}
# The nonzero bytes of the sound written so far (from byte $1 on).
sound_bytes() { python3 -c "import sys; d = open('audio.raw', 'rb').read()[$1:]; print(sum(1 for b in d if b))" 2>/dev/null || echo 0; }

# At rest: the button box is its plain picture, the hover box its first frame.
xdotool mousemove $((X + 400)) $((Y + 300))
wait_for 10 pixel_is 40 21 "128,128,128" gray || stop "the button box shows an edge at rest: $(cat last_colour.txt)"
wait_for 10 pixel_is 150 40 "255,0,0" red || stop "the hover box is not on its first frame: $(cat last_colour.txt)"

# Under the pointer the button box is raised: light lines above, dark ones
# below (the edge is two pixels wide, each its own shade).
xdotool mousemove $((X + 50)) $((Y + 40))
wait_for 10 pixel_is 40 21 "223,223,223" || stop "no raised edge under the pointer: $(cat last_colour.txt)"
wait_for 10 pixel_is 40 59 "64,64,64" || stop "no dark lower edge under the pointer: $(cat last_colour.txt)"
# Held down it is sunken; released, it was clicked.
xdotool mousedown 1
wait_for 10 pixel_is 40 20 "64,64,64" || stop "not sunken while pressed: $(cat last_colour.txt)"
wait_for 10 pixel_is 40 21 "160,160,160" || stop "no inner sunken edge while pressed: $(cat last_colour.txt)"
xdotool mouseup 1
wait_for 10 written clicked.txt || stop "the click was not reported"
[ "$(text_of clicked.txt)" = "押した" ] || stop "clicked: $(text_of clicked.txt)"
wait_for 10 pixel_is 40 21 "223,223,223" || stop "not raised again after the click: $(cat last_colour.txt)"

# No sound has played yet.
[ "$(sound_bytes 0)" = 0 ] || stop "sound before the pointer came over the hover box"
# Under the pointer the hover box runs from its second frame on and never
# shows the first; its sound plays.
xdotool mousemove $((X + 150)) $((Y + 40))
wait_for 10 pixel_is 150 40 "0,0,255" blue || stop "the hover box did not run: $(cat last_colour.txt)"
wait_for 10 pixel_is 150 40 "0,255,0" lime || stop "the hover box did not reach its third frame: $(cat last_colour.txt)"
for _ in 1 2 3 4 5 6; do
  pixel_is 150 40 "255,0,0" red && stop "the hover box showed its first frame while running"
done
sound_heard() { [ "$(sound_bytes 0)" -gt 1000 ]; }
wait_for 10 sound_heard || stop "the sound effect did not play"
# Away from it, the box rests on its first frame and the sound stops.
xdotool mousemove $((X + 400)) $((Y + 300))
wait_for 10 pixel_is 150 40 "255,0,0" red || stop "the hover box did not rest: $(cat last_colour.txt)"
sleep 0.5
quiet_from=$(stat -c %s audio.raw)
sleep 1
[ "$(stat -c %s audio.raw)" -gt "$quiet_from" ] || stop "the sound device stopped writing"
[ "$(sound_bytes "$quiet_from")" = 0 ] || stop "the sound went on after the pointer left"

kill "$pid"
wait "$pid" 2>/dev/null
echo "ok"
