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

# A fresh work folder, entered.
enter_work_folder() {
  rm -rf "$1" && mkdir -p "$1" && cd "$1" || exit 1
}

# A Shift-JIS file written by a script, as UTF-8 without carriage returns.
text_of() { iconv -f CP932 -t UTF-8 "$1" | tr -d '\r'; }

# start_program RUNTIME NAME: runs NAME.smk in the background with its output
# in NAME.stdout and NAME.stderr and its process id in $pid.  stop MESSAGE
# then ends it and fails, showing what it wrote to standard error.
start_program() {
  program=$2
  "$1" "$2.smk" >"$2.stdout" 2>"$2.stderr" &
  pid=$!
}
stop() {
  kill "$pid" 2>/dev/null
  echo "FAIL: $*" >&2
  cat "$program.stderr" >&2
  exit 1
}
