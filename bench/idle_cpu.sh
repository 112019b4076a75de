#!/bin/bash
# CPU the idle program uses: utime + stime from /proc over a window of seconds, as a share of one
# core. Run under an X server (or: xvfb-run -a -s "-screen 0 1024x768x24" bash idle_cpu.sh ...).
# Usage: idle_cpu.sh PROGRAM [SECONDS [SETTLE]]   (SETTLE: seconds after the window shows, default 3;
# give bench_idle_editor the time to read the manufacturer and open the editor)
set -u
program=$1 seconds=${2:-10} settle=${3:-3}
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home SDL_AUDIODRIVER=dummy BRAKFELD_UPDATE_URL=http://127.0.0.1:9/versions.txt
"$program" >/dev/null 2>&1 &
app=$!
for _ in $(seq 100); do xdotool search --name '^Brakfeld$' >/dev/null 2>&1 && break; sleep 0.1; done
sleep "$settle"  # start-up done, first frames painted
ticks() { awk '{print $14 + $15}' "/proc/$app/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks)
start=$(date +%s.%N)
sleep "$seconds"
after=$(ticks)
end=$(date +%s.%N)
resident=$(awk '/^VmRSS/ {print $2}' "/proc/$app/status")
kill -TERM "$app"  # SDL turns SIGTERM into a quit event
wait "$app"
echo "idle CPU over $(echo "$end - $start" | bc) s: $(echo "scale=3; 100 * ($after - $before) / $hz / ($end - $start)" | bc) % of one core, resident $((resident / 1024)) MiB (exit status $?)"
