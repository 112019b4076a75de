#!/bin/bash
# What "-count" costs the program, for builds side by side, alternating, several rounds: the
# processor time (user + system, every thread) from the start until the program has settled after
# logging its counts, and its peak resident size (VmHWM) above that of the same build started
# without the switch, as a multiple of the shipped library's bytes. Each build runs in a home of its
# own, filled by a first start (the factory copy) before the rounds. Runs on SDL's dummy video
# driver; no X server needed.
#   bench/count.sh BUILD... [ROUNDS]     e.g. bench/count.sh /work/wt-789/build-rel build-rel 5
set -u
rounds=5
builds=()
for argument in "$@"; do
  if [[ $argument =~ ^[0-9]+$ ]]; then
    rounds=$argument
  else
    builds+=("$(cd "$argument" && pwd)") || exit 2
  fi
done
if [ ${#builds[@]} -eq 0 ]; then
  echo "usage: bench/count.sh BUILD... [ROUNDS]" >&2
  exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy BRAKFELD_UPDATE_URL=http://127.0.0.1:9/versions.txt
hz=$(getconf CLK_TCK)
library=$(du -sbL "${builds[0]}/personalities" | cut -f1)

ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null; }
status_kb() { awk -v field="$2:" '$1 == field {print $2}' "/proc/$1/status" 2>/dev/null; }

# Starts build $1 in home $2 with the switches after; once settled prints "TICKS PEAK_KB"; ends it.
# Settled: the log holds `marker` and the processor ticks then stay put for a second.
measure() {
  local build=$1 home=$2 marker=$3
  shift 3
  rm -rf "$home/Orlamo Handelwerks/Brakfeld/Logs"
  HOME=$home "$build/brakfeld" "$@" >/dev/null 2>&1 &
  local pid=$! before=-1 now=0 deadline=$((SECONDS + 120))
  until grep -qs "$marker" "$home/Orlamo Handelwerks/Brakfeld/Logs/"*.txt; do
    sleep 0.05
    [ $SECONDS -gt $deadline ] && break
  done
  while [ $SECONDS -le $deadline ]; do
    now=$(ticks $pid)
    [ "$now" = "$before" ] && break
    before=$now
    sleep 1
  done
  local peak
  peak=$(status_kb $pid VmHWM)
  kill -TERM $pid
  wait $pid
  echo "$now $peak"
}

for b in "${!builds[@]}"; do
  mkdir -p "$work/home$b"
  measure "${builds[$b]}" "$work/home$b" "Manufacturer(s) found" >/dev/null
done
for round in $(seq "$rounds"); do
  for b in "${!builds[@]}"; do
    read -r _ plain <<<"$(measure "${builds[$b]}" "$work/home$b" "Manufacturer(s) found")"
    read -r cpu peak <<<"$(measure "${builds[$b]}" "$work/home$b" "Modes loaded" -count)"
    echo "$b $cpu $peak $plain" >>"$work/results"
    awk -v b="$b" -v round="$round" -v build="${builds[$b]}" -v cpu="$cpu" -v peak="$peak" -v plain="$plain" \
      -v hz="$hz" -v library="$library" 'BEGIN {
        printf "round %d %s: %.2f s processor, peak %.0f MiB, %.0f MiB above the start without -count (%.2f x the library)\n",
          round, build, cpu / hz, peak / 1024, (peak - plain) / 1024, (peak - plain) * 1024 / library
      }'
  done
done
# Medians per build.
for b in "${!builds[@]}"; do
  growth=$(awk -v b="$b" -v library="$library" '$1 == b {print ($3 - $4) * 1024 / library}' "$work/results" | sort -n |
    awk '{g[NR] = $1} END {printf "%.2f x (min %.2f, max %.2f)", g[int((NR + 1) / 2)], g[1], g[NR]}')
  awk -v b="$b" '$1 == b' "$work/results" | sort -k2 -n | awk -v build="${builds[$b]}" -v hz="$hz" -v library="$library" \
    -v growth="$growth" '
    { cpu[NR] = $2 }
    END {
      printf "%s: median processor %.2f s (min %.2f, max %.2f); median peak growth %s the library (%.1f MB); %d rounds\n",
        build, cpu[int((NR + 1) / 2)] / hz, cpu[1] / hz, cpu[NR] / hz, growth, library / 1e6, NR
    }'
done
