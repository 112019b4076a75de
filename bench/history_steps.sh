#!/bin/bash
# bench_history_steps for builds side by side, alternating, several rounds (one run of each build a
# round, each on a fresh engine), then per step the medians over the rounds: the longest frame, the
# median and 95th percentile frame, the frames over 40 ms, the longest frame's processor time, the
# time until quiet, the processor time of the screen thread and of the engine thread (0 from a
# build whose benchmark does not measure it), and the hold: the frame and time in which the step's
# change is shown and those in which an input given right after the step is taken. Each build must hold bench_history_steps
# (configured with -DBRAKFELD_BENCH=ON); for an older commit, lay bench/HistorySteps.cpp,
# bench/Measure.h and its lines of bench/CMakeLists.txt into its tree first. Runs on SDL's dummy video driver.
#   bench/history_steps.sh BUILD... [ROUNDS]     e.g. bench/history_steps.sh ../base/build-bench build-bench 3
set -u
rounds=3
builds=()
for argument in "$@"; do
  if [[ $argument =~ ^[0-9]+$ ]]; then
    rounds=$argument
  else
    builds+=("$(cd "$argument" && pwd)") || exit 2
  fi
done
if [ ${#builds[@]} -eq 0 ]; then
  echo "usage: bench/history_steps.sh BUILD... [ROUNDS]" >&2
  exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for ((round = 1; round <= rounds; ++round)); do
  for ((b = 0; b < ${#builds[@]}; ++b)); do
    echo "round $round: ${builds[$b]}" >&2
    BENCH_TSV=1 "${builds[$b]}/bench_history_steps" | grep -P '\t' >"$work/$b.$round" || echo "  (the run failed)" >&2
  done
done
for ((b = 0; b < ${#builds[@]}; ++b)); do
  echo "${builds[$b]}, medians of $rounds rounds:"
  printf '  %-30s %9s %7s %7s %5s %9s %9s %9s %9s %13s %13s\n' step longest median 95% '>40' 'CPU long' quiet 'CPU all' engine \
    'shown' 'input taken'
  cat "$work/$b".* | awk -F'\t' '
    { n[$1]++; k = $1 SUBSEP n[$1]; longest[k] = $2; median[k] = $3; p95[k] = $4; over[k] = $5; cpu[k] = $7;
      quiet[k] = $8; total[k] = $9; engine[k] = $13 + 0;
      shown_f[k] = $14 + 0; shown_ms[k] = $15 + 0; input_f[k] = $16 + 0; input_ms[k] = $17 + 0; if (!($1 in seen)) { seen[$1] = 1; order[++steps] = $1 } }
    function med(a, s,   v, i, j, t, c) {
      c = n[s]; for (i = 1; i <= c; ++i) v[i] = a[s SUBSEP i]
      for (i = 1; i <= c; ++i) for (j = i + 1; j <= c; ++j) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
      return v[int((c + 1) / 2)]
    }
    END { for (i = 1; i <= steps; ++i) { s = order[i]
      printf "  %-30s %7.0f ms %4.1f ms %4.0f ms %5d %6.0f ms %6.0f ms %6.0f ms %6.0f ms %3d, %5.0f ms %3d, %5.0f ms\n", s,
             med(longest, s), med(median, s), med(p95, s), med(over, s), med(cpu, s), med(quiet, s), med(total, s), med(engine, s),
             med(shown_f, s), med(shown_ms, s), med(input_f, s), med(input_ms, s) } }'
done
