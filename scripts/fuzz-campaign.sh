#!/bin/sh
# Runs each libFuzzer program in turn for a fixed time, one process at a time,
# keeping going after a fault so that every fault of a run is collected.
#   scripts/fuzz-campaign.sh [seconds-per-target] [target...]
# Work corpora, crashing inputs and logs go under build-fuzz/campaign/.
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-600}
[ $# -gt 0 ] && shift
targets=${*:-"preparation expression script csv pattern regex base64 file_mix xml ini"}
out=build-fuzz/campaign
mkdir -p "$out"
for target in $targets; do
  program=build-fuzz/sora-fuzz-$target
  [ -x "$program" ] || { echo "missing $program: run make fuzz" >&2; exit 1; }
  work=$out/$target
  mkdir -p "$work/corpus" "$work/artifacts"
  cp -n tests/fuzz/corpus/"$target"/* "$work/corpus/" 2>/dev/null || true
  echo "== $target: $seconds s"
  # The program runs in its work folder so that nothing it might create lands
  # in the source tree.
  (cd "$work" && "$OLDPWD/$program" -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
      -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -artifact_prefix=artifacts/ \
      corpus > log.txt 2>&1) || true
  tail -n 3 "$work/log.txt"
  ls "$work/artifacts"
done
