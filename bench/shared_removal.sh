#!/bin/bash
# bench_shared_removal for builds side by side, alternating, several rounds (one process of each
# build a round, each doing RUNS runs), then per step the medians over every run of each build: the
# wall time and the engine's processor time of the removal of one manufacturer of 50 from their one
# shared file, its undo and its redo. Each build must hold bench_shared_removal (configured with
# -DBRAKFELD_BENCH=ON); for an older commit, lay bench/SharedRemoval.cpp, bench/Measure.h,
# bench/SilentRoot.h and its lines of bench/CMakeLists.txt into its tree first.
#   bench/shared_removal.sh BUILD... [ROUNDS [RUNS]]   e.g. bench/shared_removal.sh ../old/build-bench build-bench 8 2
set -u
rounds=8
runs=2
numbers=()
builds=()
for argument in "$@"; do
  if [[ $argument =~ ^[0-9]+$ ]]; then
    numbers+=("$argument")
  else
    builds+=("$(cd "$argument" && pwd)") || exit 2
  fi
done
[ ${#numbers[@]} -ge 1 ] && rounds=${numbers[0]}
[ ${#numbers[@]} -ge 2 ] && runs=${numbers[1]}
if [ ${#builds[@]} -eq 0 ]; then
  echo "usage: bench/shared_removal.sh BUILD... [ROUNDS [RUNS]]" >&2
  exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for ((round = 1; round <= rounds; ++round)); do
  for ((b = 0; b < ${#builds[@]}; ++b)); do
    echo "round $round: ${builds[$b]}" >&2
    BENCH_TSV=1 "${builds[$b]}/bench/bench_shared_removal" "$runs" | grep -P '\t' >>"$work/$b" ||
      echo "  (the run failed)" >&2
  done
done
printf '%-10s' step
for ((b = 0; b < ${#builds[@]}; ++b)); do printf ' | %-36s' "build $((b + 1)): wall, processor"; done
printf '\n'
for step in remove undo redo; do
  printf '%-10s' "$step"
  for ((b = 0; b < ${#builds[@]}; ++b)); do
    awk -F'\t' -v step="$step" '
      $1 == step { n++; wall[n] = $2; cpu[n] = $3 }
      function med(a,   i, j, t) {
        for (i = 1; i <= n; ++i) for (j = i + 1; j <= n; ++j) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
        return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
      }
      END { printf " | %7.1f ms, %7.1f ms (%3d runs)     ", med(wall), med(cpu), n }' "$work/$b"
  done
  printf '\n'
done
for ((b = 0; b < ${#builds[@]}; ++b)); do echo "build $((b + 1)): ${builds[$b]}"; done
