#!/bin/sh
# The picture benchmarks against Pillow: the same work on a generated
# 4000 × 3000 photo (load and save PNG and JPEG, grey scale, blur, a quarter
# turn, half size) and drawing 100,000 lines and 10,000 texts.  Pillow is
# taken from the system's Python (python3-pil); prints the ratio ours / Pillow.
#   bench/images/run.sh [workload...]      (default: all of them)
set -eu
cd "$(dirname "$0")/.."
workloads=""
for name in ${*:-png_load png_save jpeg_load jpeg_save grey blur rotate half lines texts}; do
  workloads="$workloads images/$name"
done
PYTHON=/usr/bin/python3 exec ./run.sh $workloads
