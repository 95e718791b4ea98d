#!/bin/bash
# The runtimes as a user meets them in a terminal: usage, version and bad
# options with their exit statuses, silence without a script when standard
# error is no terminal, and scripts started as commands through their "#!"
# line, with their arguments.
# usage: command_line.sh BUILD_FOLDER WORK_FOLDER
set -u
bin=$(cd "$1" && pwd)
work=$2
rm -rf "$work"
mkdir -p "$work"
cd "$work" || exit 1
export PATH="$bin:$PATH"
unset DISPLAY WAYLAND_DISPLAY

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# check NAME STATUS STDOUT-PIECE STDERR-PIECE -- COMMAND...
# An empty piece means that stream must be empty; "*" accepts anything.
check() {
  local name=$1 status=$2 out_piece=$3 err_piece=$4
  shift 5
  "$@" >out.txt 2>err.txt </dev/null
  local got=$?
  [ "$got" = "$status" ] || fail "$name: exit status $got, expected $status"
  for stream in out err; do
    local piece
    if [ $stream = out ]; then piece=$out_piece; else piece=$err_piece; fi
    if [ -z "$piece" ]; then
      [ -s $stream.txt ] && fail "$name: unexpected standard $stream: $(cat $stream.txt)"
    elif [ "$piece" != "*" ]; then
      grep -qF -- "$piece" $stream.txt || fail "$name: standard $stream lacks '$piece': $(cat $stream.txt)"
    fi
  done
}

version=$(sed -n 's/^project(soramoku VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../../CMakeLists.txt")

# Scripts: arguments as the script sees them, and the error line of a
# script whose first line is a "#!" line.
printf '#!/usr/bin/env soramoku-mini\nコマンドライン引数を言う\n' >args.smk
printf '#!/usr/bin/env -S soramoku -console\n「full」を言う\nコマンドライン引数を言う\n' >full.smk
printf '#!/usr/bin/env soramoku-mini\n「a」を言う\n未定義命令する\n' >broken.smk
printf '「plain」を言う\n' >plain.smk
chmod +x args.smk full.smk broken.smk

check "help" 0 "Usage:  soramoku [options]" "" -- soramoku --help
check "short help" 0 "使い方: soramoku-mini" "" -- soramoku-mini -h
check "help after options" 0 "--version" "" -- soramoku -console -debug --help
check "version" 0 "soramoku $version" "" -- soramoku --version
check "mini version" 0 "soramoku-mini $version" "" -- soramoku-mini --version
check "unknown long option" 2 "" "unknown option: --colour" -- soramoku --colour plain.smk
check "no script, no terminal" 0 "" "" -- soramoku-mini
# script(1) gives the runtime a terminal as standard error.
if command -v script >/dev/null; then
  check "no script at a terminal" 0 "no script given (soramoku-mini --help)" "" -- script -qec soramoku-mini /dev/null
fi
check "options after the script are the script's" 0 "plain" "" -- soramoku-mini plain.smk --help
check "script run as a command" 0 "./args.smk
a
b c" "" -- ./args.smk a "b c"
check "full runtime through env -S" 0 "full
./full.smk
--help" "" -- ./full.smk --help
check "error line counts the #! line" 1 "a" "(3行目)" -- ./broken.smk

# The full runtime loads its desktop and its mixer only when a run needs
# them: in the terminal none of their libraries is loaded.  A named display
# that cannot be opened loads the desktop, which then gives way to the
# terminal without a word.
loaded() {
  rm -f loader.*
  LD_DEBUG=files LD_DEBUG_OUTPUT=loader "$@" >out.txt 2>err.txt </dev/null
  cat loader.* 2>/dev/null
}
if [ -f "$bin/soramoku-desktop.so" ]; then
  libraries=$(loaded soramoku -console plain.smk)
  for heavy in soramoku-desktop.so libwx_ libgtk-3 libXtst soramoku-sound.so libSDL2; do
    grep -q "file=[^ ]*$heavy" <<<"$libraries" && fail "terminal run loads $heavy"
  done
  libraries=$(DISPLAY=:987 loaded soramoku plain.smk)
  grep -q "file=[^ ]*soramoku-desktop.so" <<<"$libraries" || fail "a named display does not load the desktop"
  grep -qx plain out.txt || fail "unopenable display: standard output is $(cat out.txt)"
  [ -s err.txt ] && fail "unopenable display: unexpected standard error: $(cat err.txt)"
  # A module of another build beside the runtime is passed over for the
  # build's own: this one would end the run at once.
  mkdir -p copied
  cp "$bin/soramoku" copied/
  printf '#include <stdlib.h>\nconst char SoraModuleBuildMark[] = "another";\nvoid* SoraOpenDesktop(const char* n) { (void)n; abort(); }\n' >foreign.c
  if cc -shared -fPIC -o copied/soramoku-desktop.so foreign.c; then
    DISPLAY=:987 copied/soramoku plain.smk >out.txt 2>err.txt </dev/null
    grep -qx plain out.txt || fail "a foreign module: standard output is $(cat out.txt), error $(cat err.txt)"
  fi
fi

if [ $failures -ne 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
