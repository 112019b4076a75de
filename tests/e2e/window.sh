#!/bin/bash
# The real program under a virtual X server: it opens its 1024x768 window, paints it, is
# photographed, and quits with status 0 when the window is closed, writing its log and options.
# Usage: window.sh PROGRAM CLOSE_WINDOW OUTPUT_FOLDER   (exit 77: the X tools are missing)
set -u
program=$1 closer=$2 output=$3
if [ -z "${E2E_UNDER_XVFB:-}" ]; then
  for tool in xvfb-run xdotool import convert; do
    command -v "$tool" >/dev/null || { echo "missing $tool"; exit 77; }
  done
  # A server number of its own to start looking from, as the journeys take (driver.py).
  E2E_UNDER_XVFB=1 exec xvfb-run -a -n $((200 + $$ % 2000 * 16)) -s "-screen 0 1024x768x24" bash "$0" "$@"
fi

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
# A refused local port makes the update check at start-up fail at once.
# The video driver must be the real X one here, whatever the unit tests were told.
unset SDL_VIDEODRIVER
export HOME=$home SDL_AUDIODRIVER=dummy BRAKFELD_UPDATE_URL=http://127.0.0.1:9/versions.txt
# In a sanitizer build: the drivers loaded under X (Mesa's, D-Bus) leak at exit and are unloaded
# before the leak check could name them. Our own leaks are checked by the unit tests, which run the
# same frame on the dummy driver.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
app=
fail() {
  echo "FAIL: $*"
  kill "$app" 2>/dev/null
  cat "$home/out.txt"
  exit 1
}

# Each wait ends at a wall-clock deadline, not after a count of polls: on a busy machine a poll
# itself takes long.
# A sanitizer build on a loaded machine may take a minute to show it. A program that found no
# display to show its window on says so and ends: the virtual X server refused its connection as
# the machine started many at once. It is started again a few times, as the journeys start theirs;
# a display that stays unusable still fails.
wid=
geometry=
for attempt in 1 2 3; do
  "$program" >"$home/out.txt" 2>&1 &
  app=$!
  deadline=$((SECONDS + 90))
  while [ "$SECONDS" -lt "$deadline" ]; do
    wid=$(xdotool search --name '^Brakfeld$' 2>/dev/null | head -n 1)
    # A window that went as it was found (made anew for its renderer) is looked for again.
    [ -n "$wid" ] && geometry=$(xdotool getwindowgeometry "$wid" 2>/dev/null) && break
    kill -0 "$app" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$wid" ] && break
  kill -0 "$app" 2>/dev/null && break
  grep -q 'ERROR no display to show the window on' "$home/out.txt" || break
  [ "$attempt" -lt 3 ] && echo "the program found no display at start (try $attempt); started again" && sleep 1
done
[ -n "$wid" ] || fail "no window named Brakfeld"
grep -q 'Geometry: 1024x768' <<<"$geometry" || fail "window size: $geometry"

# The main screen's skin background shows beside the toolbar once the first frame is painted.
shot=$output/e2e-window.png
pixel=
deadline=$((SECONDS + 30))
while [ "$SECONDS" -lt "$deadline" ]; do
  import -window root "$shot" 2>/dev/null && pixel=$(convert "$shot" -format '%[pixel:p{4,30}]' info: 2>/dev/null)
  [ "$pixel" = "srgb(40,44,52)" ] && break
  sleep 0.1
done
[ "$pixel" = "srgb(40,44,52)" ] || fail "screenshot pixel is '$pixel'"

"$closer" "$wid" || fail "could not ask the window to close"
deadline=$((SECONDS + 30))
while [ "$SECONDS" -lt "$deadline" ]; do
  kill -0 "$app" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$app" 2>/dev/null && fail "still running after the window was closed"
wait "$app"
status=$?
[ "$status" -eq 0 ] || fail "exit status $status"

data="$home/Orlamo Handelwerks/Brakfeld"
grep -q '\[App\] Platform: ' "$data"/Logs/*.txt || fail "no start-up report in the log"
grep -q '\[App\] debug counter = ' "$data"/Logs/*.txt || fail "no shutdown line in the log"
[ -s "$data/options.xml" ] || fail "no options file"
echo "PASS: window shown, photographed ($shot) and closed cleanly"
