#!/bin/bash
# The start-up benchmark: from the spawn to the program's first present whose factory manufacturers'
# grid holds rows, beside a bare SDL window's first present and a bare pugixml parse of the files the
# start-up's manufacturer list reads, alternating in one run. Needs the benchmark build beside the
# program (-DBRAKFELD_BENCH=ON), under an X server:
#   xvfb-run -a -s "-screen 0 1280x1024x24" bash bench/startup.sh BUILD_FOLDER [ROUNDS]
# A first start fills the temporary home (the factory copy); the rounds then measure a usual start.
set -eu
build=$(cd "$1" && pwd) rounds=${2:-15}
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home SDL_AUDIODRIVER=dummy BRAKFELD_UPDATE_URL=http://127.0.0.1:9/versions.txt
cd "$build"
bench/bench_launch 1 ./brakfeld > /dev/null
bench/bench_launch "$rounds" ./brakfeld bench/bench_bare_window ./bench_startup_parse
