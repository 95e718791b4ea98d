#!/bin/sh
# Runs every benchmark in one run: the script of this language under
# soramoku-mini and the same work in Debian's CPython, inside a function.
# Prints the best CPU time (user + system) of three for each side, the ratio
# ours / Python, and our peak memory.  Never part of CI.
#   bench/run.sh [workload...]     (default: every workload, e.g. core/loop)
#   RUNTIME=/abs/or/relative/soramoku-mini PYTHON=/usr/bin/python3 bench/run.sh
set -eu
cd "$(dirname "$0")"
BENCH=$(pwd)
RUNTIME=${RUNTIME:-../build/soramoku-mini}
case $RUNTIME in /*) ;; *) RUNTIME=$BENCH/$RUNTIME ;; esac
# Debian's own interpreter by path: a version manager's shim on PATH adds
# its start-up to every run.
PYTHON=${PYTHON:-/usr/bin/python3}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# Best CPU time of three runs, and the peak memory of the last, as "s kB".
best_of_three() {
  best=""
  memory=""
  for _ in 1 2 3; do
    /usr/bin/time -f '%U %S %M' -o "$WORK/time" "$@" > /dev/null 2>&1 || { echo failed; return; }
    read -r user system memory < "$WORK/time"
    t=$(echo "$user + $system" | bc -l)
    if [ -z "$best" ] || [ "$(echo "$t < $best" | bc -l)" -eq 1 ]; then best=$t; fi
  done
  echo "$best $memory"
}

printf '%-12s %10s %10s %8s %10s\n' workload ours_cpu_s python_cpu_s ratio ours_maxKB
workloads=${*:-$(ls */*.smk | sed 's/\.smk$//')}
for name in $workloads; do
  script=$name.smk
  python_script=$name.py
  [ -f "$python_script" ] || continue
  cp "$script" "$WORK/bench.smk"
  # A workload may generate its data, or its script, first (name.gen.py
  # writes into the work folder).
  if [ -f "$name.gen.py" ]; then (cd "$WORK" && "$PYTHON" "$BENCH/$name.gen.py"); fi
  ours=$(cd "$WORK" && best_of_three "$RUNTIME" bench.smk)
  theirs=$(cd "$WORK" && best_of_three "$PYTHON" "$BENCH/$python_script")
  if [ "$ours" = failed ] || [ "$theirs" = failed ]; then
    printf '%-12s failed (ours: %s, python: %s)\n' "$(basename "$name")" "$ours" "$theirs"
    continue
  fi
  memory=${ours#* }
  ours=${ours% *}
  theirs=${theirs% *}
  ratio=$(echo "$ours / $theirs" | bc -l)
  printf '%-12s %10.3f %10.3f %8.2f %10s\n' "$(basename "$name")" "$ours" "$theirs" "$ratio" "$memory"
done
