#!/bin/sh
# Runs every benchmark twice in one run: the script of this language under
# soramoku-mini and the same work in Python 3.  Prints the best of five for
# each, the ratio ours / Python, and our peak memory.  Never part of CI.
#   bench/run.sh [workload...]     (default: every workload, e.g. core/loop)
set -eu
cd "$(dirname "$0")"
RUNTIME=${RUNTIME:-../build/soramoku-mini}
PYTHON=${PYTHON:-python3}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

best_of_five() {
  best=""
  for _ in 1 2 3 4 5; do
    start=$(date +%s.%N)
    "$@" > /dev/null 2>&1 || { echo failed; return; }
    end=$(date +%s.%N)
    t=$(echo "$end - $start" | bc -l)
    if [ -z "$best" ] || [ "$(echo "$t < $best" | bc -l)" -eq 1 ]; then best=$t; fi
  done
  echo "$best"
}

peak_kb() {
  /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1
}

printf '%-12s %10s %10s %8s %10s\n' workload ours_s python_s ratio ours_maxKB
workloads=${*:-$(ls */*.smk | sed 's/\.smk$//')}
for name in $workloads; do
  script=$name.smk
  python_script=$name.py
  [ -f "$python_script" ] || continue
  cp "$script" "$WORK/bench.smk"
  # A workload may generate its data, or its script, first (name.gen.py
  # writes into the work folder).
  if [ -f "$name.gen.py" ]; then (cd "$WORK" && "$PYTHON" "$OLDPWD/$name.gen.py"); fi
  ours=$(cd "$WORK" && best_of_five "$OLDPWD/$RUNTIME" bench.smk)
  theirs=$(cd "$WORK" && best_of_five "$PYTHON" "$OLDPWD/$python_script")
  memory=$(cd "$WORK" && peak_kb "$OLDPWD/$RUNTIME" bench.smk || echo '?')
  if [ "$ours" = failed ] || [ "$theirs" = failed ]; then
    printf '%-12s failed (ours: %s, python: %s)\n' "$(basename "$name")" "$ours" "$theirs"
    continue
  fi
  ratio=$(echo "$ours / $theirs" | bc -l)
  printf '%-12s %10.3f %10.3f %8.2f %10s\n' "$(basename "$name")" "$ours" "$theirs" "$ratio" "$memory"
done
