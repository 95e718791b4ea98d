#!/bin/sh
# Builds and runs the MML converter's benchmark: a 2,000-note score must
# convert in under 50 ms.  Never part of CI.
#   bench/mml/run.sh
set -eu
cd "$(dirname "$0")/../.."
ninja -C build sora_mml_bench >/dev/null
./build/sora_mml_bench
