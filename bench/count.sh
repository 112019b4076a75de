#!/bin/bash
# What "-count" (or "-export") costs the program, for builds side by side, alternating, several
# rounds: the processor time (user + system, every thread) from the start until the program has
# settled after logging its counts (after writing the export); its peak resident size (VmHWM) and its resident size once settled, each above
# the resident size of the same build started without the switch once that has settled, as a
# multiple of the shipped library's bytes. Each build runs in a home of its own, filled by a first
# start (the factory copy) before the rounds. With -export, the exported files of the builds are
# compared byte for byte at the end. Runs on SDL's dummy video driver; no X server needed.
#   bench/count.sh [-export] BUILD... [ROUNDS]     e.g. bench/count.sh /work/wt-789/build-rel build-rel 5
set -u
rounds=5
switch=-count
builds=()
for argument in "$@"; do
  if [ "$argument" = -export ]; then
    switch=-export
  elif [[ $argument =~ ^[0-9]+$ ]]; then
    rounds=$argument
  else
    builds+=("$(cd "$argument" && pwd)") || exit 2
  fi
done
if [ ${#builds[@]} -eq 0 ]; then
  echo "usage: bench/count.sh [-export] BUILD... [ROUNDS]" >&2
  exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy BRAKFELD_UPDATE_URL=http://127.0.0.1:9/versions.txt
hz=$(getconf CLK_TCK)
library=$(du -sbL "${builds[0]}/personalities" | cut -f1)

ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null; }
status_kb() { awk -v field="$2:" '$1 == field {print $2}' "/proc/$1/status" 2>/dev/null; }

# Starts build $1 in home $2 with the switches after; once settled prints "TICKS PEAK_KB RESIDENT_KB"
# and ends it.
# Settled: the log holds `marker` (or, for a marker that is a path, that file is there) and the
# processor ticks then stay put for a second.
measure() {
  local build=$1 home=$2 marker=$3
  shift 3
  rm -rf "$home/Orlamo Handelwerks/Brakfeld/Logs"
  [[ $marker == /* ]] && rm -f "$marker"
  HOME=$home "$build/brakfeld" "$@" >/dev/null 2>&1 &
  local pid=$! before=-1 now=0 deadline=$((SECONDS + 120))
  until if [[ $marker == /* ]]; then [ -e "$marker" ]; else grep -qs "$marker" "$home/Orlamo Handelwerks/Brakfeld/Logs/"*.txt; fi; do
    sleep 0.05
    [ $SECONDS -gt $deadline ] && break
  done
  while [ $SECONDS -le $deadline ]; do
    now=$(ticks $pid)
    [ "$now" = "$before" ] && break
    before=$now
    sleep 1
  done
  local peak resident
  peak=$(status_kb $pid VmHWM)
  resident=$(status_kb $pid VmRSS)
  kill -TERM $pid
  wait $pid
  echo "$now $peak $resident"
}

for b in "${!builds[@]}"; do
  mkdir -p "$work/home$b"
  measure "${builds[$b]}" "$work/home$b" "Manufacturer(s) found" >/dev/null
done
for round in $(seq "$rounds"); do
  for b in "${!builds[@]}"; do
    read -r _ _ plain <<<"$(measure "${builds[$b]}" "$work/home$b" "Manufacturer(s) found")"
    if [ $switch = -export ]; then
      marker="$work/home$b/Orlamo Handelwerks/Brakfeld/personalities.xml"
    else
      marker="Modes loaded"
    fi
    read -r cpu peak settled <<<"$(measure "${builds[$b]}" "$work/home$b" "$marker" $switch)"
    echo "$b $cpu $peak $plain $settled" >>"$work/results"
    awk -v round="$round" -v build="${builds[$b]}" -v cpu="$cpu" -v peak="$peak" -v plain="$plain" \
      -v settled="$settled" -v hz="$hz" -v library="$library" 'BEGIN {
        printf "round %d %s: %.2f s processor; peak %.0f MiB, %.0f MiB (%.2f x the library) above the start " \
          "without the switch (%.0f MiB); settled %.0f MiB, %.2f x\n", round, build, cpu / hz, peak / 1024,
          (peak - plain) / 1024, (peak - plain) * 1024 / library, plain / 1024, settled / 1024,
          (settled - plain) * 1024 / library
      }'
  done
done
# The median, the least and the most of a column of the results of build $1.
spread() {
  awk -v b="$1" -v library="$library" -v hz="$hz" "\$1 == b {print $2}" "$work/results" | sort -n |
    awk '{v[NR] = $1} END {printf "%.2f (min %.2f, max %.2f)", v[int((NR + 1) / 2)], v[1], v[NR]}'
}
# Medians per build.
for b in "${!builds[@]}"; do
  echo "${builds[$b]}: processor $(spread "$b" '$2 / hz') s; peak growth $(spread "$b" '($3 - $4) * 1024 / library') x" \
    "and settled growth $(spread "$b" '($5 - $4) * 1024 / library') x the library ($library bytes); $rounds rounds"
done
if [ $switch = -export ]; then
  for b in "${!builds[@]}"; do
    if cmp -s "$work/home0/Orlamo Handelwerks/Brakfeld/personalities.xml" "$work/home$b/Orlamo Handelwerks/Brakfeld/personalities.xml"; then
      echo "${builds[$b]}: the exported file is byte-identical to the first build's"
    else
      echo "${builds[$b]}: the exported file DIFFERS from the first build's"
    fi
  done
fi
