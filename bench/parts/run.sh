#!/bin/sh
# Times buttons.smk (1,000 buttons, 100,000 property sets and reads) in the
# terminal (-console) and on the desktop under xvfb-run.  Start-up is taken
# off: an empty program is timed the same way.  Best of three.  Never part
# of CI.
#   bench/parts/run.sh
set -eu
cd "$(dirname "$0")"
RUNTIME=${RUNTIME:-$(pwd)/../../build/soramoku}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cp buttons.smk empty.smk "$WORK"

best_of_three() {
  best=""
  for _ in 1 2 3; do
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1 || { echo failed; return; }
    end=$(date +%s.%N)
    t=$(echo "$end - $start" | bc -l)
    if [ -z "$best" ] || [ "$(echo "$t < $best" | bc -l)" -eq 1 ]; then best=$t; fi
  done
  echo "$best"
}

cd "$WORK"
for mode in terminal desktop; do
  if [ "$mode" = terminal ]; then
    run() { best_of_three "$RUNTIME" -console "$1"; }
  else
    run() { best_of_three xvfb-run -a -s "-screen 0 1024x768x24" "$RUNTIME" "$1"; }
  fi
  work=$(run buttons.smk)
  empty=$(run empty.smk)
  if [ "$work" = failed ] || [ "$empty" = failed ]; then
    echo "$mode: failed"
    continue
  fi
  printf '%-9s %8.3f s (whole run %.3f s, empty program %.3f s)\n' "$mode" "$(echo "$work - $empty" | bc -l)" "$work" "$empty"
done
