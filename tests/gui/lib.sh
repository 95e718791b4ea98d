# What the desktop test scripts share: waiting with a deadline and finding
# windows by caption.  Sourced, not run.

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# wait_for SECONDS COMMAND...: runs COMMAND every 50 ms until it succeeds;
# fails when the time is up.
wait_for() {
  local end=$(($(now_ms) + $1 * 1000))
  shift
  until "$@" >/dev/null 2>&1; do
    (($(now_ms) >= end)) && return 1
    sleep 0.05
  done
}

# The id of the visible window whose whole caption is $1 (printed), if any.
window_named() {
  local id
  id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
  [ -n "$id" ] && echo "$id"
}
has_window() { [ -n "$(window_named "$1")" ]; }
no_window() { [ -z "$(window_named "$1")" ]; }
process_ended() { ! kill -0 "$1" 2>/dev/null; }
written() { [ -s "$1" ]; }
