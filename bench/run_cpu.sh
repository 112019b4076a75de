#!/bin/bash
# The processor time (user + system, every thread) of whole runs of the program, for builds side by
# side, alternating, several rounds: each run starts with the switches given (none: a normal start),
# sits idle and is ended by SIGTERM a number of seconds after its start (8 unless told), its time
# read just before. Each build runs in a home of its own, filled by a first start (the factory copy)
# before the rounds. Prints each run, then per build the median, the least and the most, and each
# build's median as a multiple of the first build's. Runs on SDL's dummy video driver; no X server.
#   bench/run_cpu.sh [-count|-export] [-seconds N] BUILD... [ROUNDS]
#   e.g. bench/run_cpu.sh -count ../base/build build 7
set -u
rounds=5
seconds=8
switches=()
builds=()
while [ $# -gt 0 ]; do
  case "$1" in
    -count | -export) switches+=("$1") ;;
    -seconds) seconds=$2; shift ;;
    *)
      if [[ $1 =~ ^[0-9]+$ ]]; then
        rounds=$1
      else
        builds+=("$(cd "$1" && pwd)") || exit 2
      fi
      ;;
  esac
  shift
done
if [ ${#builds[@]} -eq 0 ]; then
  echo "usage: bench/run_cpu.sh [-count|-export] [-seconds N] BUILD... [ROUNDS]" >&2
  exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy BRAKFELD_UPDATE_URL=http://127.0.0.1:9/versions.txt
hz=$(getconf CLK_TCK)

# Runs build $1 in home $2 with the switches after for `seconds`; prints its processor ticks.
run() {
  local build=$1 home=$2
  shift 2
  HOME=$home "$build/brakfeld" "$@" >/dev/null 2>&1 &
  local pid=$!
  sleep "$seconds"
  awk '{print $14 + $15}' "/proc/$pid/stat"
  kill -TERM $pid
  wait $pid
}

for b in "${!builds[@]}"; do
  mkdir -p "$work/home$b"
  run "${builds[$b]}" "$work/home$b" >/dev/null
done
for round in $(seq "$rounds"); do
  for b in "${!builds[@]}"; do
    ticks=$(run "${builds[$b]}" "$work/home$b" "${switches[@]}")
    echo "$b $ticks" >>"$work/results"
    awk -v r="$round" -v b="${builds[$b]}" -v t="$ticks" -v hz="$hz" \
      'BEGIN {printf "round %d %s: %.2f s processor\n", r, b, t / hz}'
  done
done
median() { awk -v b="$1" '$1 == b {print $2}' "$work/results" | sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)], v[1], v[NR]}'; }
read -r first _ _ <<<"$(median 0)"
for b in "${!builds[@]}"; do
  read -r mid least most <<<"$(median "$b")"
  awk -v b="${builds[$b]}" -v m="$mid" -v l="$least" -v x="$most" -v f="$first" -v hz="$hz" -v n="$rounds" \
    -v s="$seconds" -v w="${switches[*]:-normal start}" 'BEGIN {
      printf "%s (%s, %d s): processor %.2f s (min %.2f, max %.2f), %.2f x the first build; %d rounds\n",
        b, w, s, m / hz, l / hz, x / hz, m / f, n }'
done
