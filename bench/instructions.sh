#!/bin/sh
# Instructions executed by the engine's load and by pugixml's parse of the same bytes, counted by
# callgrind round by round: unlike times, the counts do not move with the machine's load or with
# where the linker happened to put the code, so they show whether a change to the load is real.
# Usage: bench/instructions.sh BUILD_DIR [largest|whole] [ROUNDS]   (BUILD_DIR built with -DBRAKFELD_BENCH=ON)
set -eu
build=$1
what=${2:-whole}
rounds=${3:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$work/out.%p" \
  "$build/bench/bench_library_load" engine "$what" "$rounds" >"$work/stdout" 2>"$work/stderr"
# Each part wrote one file per round, in order; the first round also pays one-time set-up.
for file in $(cd "$work" && ls out.* | sort -t. -k3 -n); do
  label=$(sed -n 's/^desc: Trigger: Client Request: //p' "$work/$file")
  count=$(sed -n 's/^summary: //p; s/^totals: //p' "$work/$file" | head -n 1)
  [ -n "$label" ] && echo "$label $count"
done | awk -v what="$what" '
  $1 == "engine" { engine[++e] = $2 }
  $1 == "pugixml" { pugi[++p] = $2 }
  END {
    for (i = 1; i <= e && i <= p; ++i)
      printf "%s round %d: engine %.1f M instructions, pugixml %.1f M, engine/pugixml %.3f x\n",
        what, i, engine[i] / 1e6, pugi[i] / 1e6, engine[i] / pugi[i]
  }'
