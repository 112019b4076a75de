#!/bin/bash
# How long the real program takes to end on SIGTERM with a storm of keys queued before it: with
# the window showing the browser, the program is stopped (SIGSTOP), xdotool sends KEYS key presses
# (letters, arrows, Tab, Delete, Return, Escape, Ctrl+Z, Ctrl+Y, Ctrl+C, Ctrl+V, drawn from a fixed
# seed), SIGTERM follows and the program goes on (SIGCONT) with all of them queued. Prints the
# seconds from then to the program's end, and its exit status. Run under an X server (or: xvfb-run -a -s "-screen 0 1024x768x24" bash quit_queued.sh ...).
# Usage: quit_queued.sh PROGRAM [KEYS [SETTLE]]   (KEYS default 2000; SETTLE: seconds after the
# window shows, default 3)
set -u
program=$1 keys=${2:-2000} settle=${3:-3}
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
unset SDL_VIDEODRIVER
export HOME=$home SDL_AUDIODRIVER=dummy BRAKFELD_UPDATE_URL=http://127.0.0.1:9/versions.txt
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
"$program" >"$home/out.txt" 2>&1 &
app=$!
wid=
for _ in $(seq 300); do
  wid=$(xdotool search --name '^Brakfeld$' 2>/dev/null | head -n 1)
  [ -n "$wid" ] && break
  sleep 0.1
done
[ -n "$wid" ] || { echo "no window"; kill "$app"; exit 1; }
sleep "$settle"
xdotool windowfocus --sync "$wid" 2>/dev/null
choices=(a b c d e f g h i j k l m n o p q r s t u v w x y z Up Down Left Right Tab Delete Return Escape
  ctrl+z ctrl+y ctrl+c ctrl+v)
RANDOM=66
storm=()
for ((i = 0; i < keys; i++)); do storm+=("${choices[RANDOM % ${#choices[@]}]}"); done
kill -STOP "$app"
xdotool key --delay 0 "${storm[@]}"
# The X server has passed every key on to the program's connection.
sleep 3
kill -TERM "$app"
start=$(date +%s.%N)
kill -CONT "$app"
wait "$app"
status=$?
end=$(date +%s.%N)
echo "ended $(echo "$end - $start" | bc) s after SIGTERM with $keys keys queued (exit status $status)"
grep -c "did not answer" "$home/Orlamo Handelwerks/Brakfeld/"*.log 2>/dev/null | sed 's/^/log lines of a wait run out: /' | head -1
