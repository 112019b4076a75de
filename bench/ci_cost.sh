#!/usr/bin/env bash
# What CI costs for one commit, cold and warm, on the cores given:
#   bench/ci_cost.sh COMMIT FOLDER CORES        e.g. bench/ci_cost.sh 789ae62 /tmp/ci-old 0,1
# Clones COMMIT of this repository into FOLDER (which must not exist), runs
# `taskset -c CORES bash .ci/run` there with a compiler cache of its own that starts empty
# (FOLDER.ccache), then changes one line of a screens/ source and runs it again on the now warm
# cache. Prints the wall and processor (user + system) seconds of each run; each run's output is
# kept in FOLDER.cold.log and FOLDER.warm.log. Run two commits side by side on separate cores, with
# nothing else on the machine, to compare them.
set -uo pipefail
if [ $# -ne 3 ]; then
  echo "usage: bench/ci_cost.sh COMMIT FOLDER CORES" >&2
  exit 2
fi
commit=$1 folder=$2 cores=$3
repository=$(cd "$(dirname "$0")/.." && pwd)
if [ -e "$folder" ]; then
  echo "$folder exists already" >&2
  exit 2
fi
git clone --quiet --no-checkout "$repository" "$folder" || exit 1
git -C "$folder" checkout --quiet --detach "$commit" || exit 1
export CCACHE_DIR=$folder.ccache
rm -rf "$CCACHE_DIR"
mkdir -p "$CCACHE_DIR"

TIMEFORMAT='%R %U %S'
# Runs .ci/run in the clone on the cores; prints its line and gives its exit status back.
run() {
  local name=$1 status times
  times=$( { time (cd "$folder" && taskset -c "$cores" bash .ci/run > "$folder.$name.log" 2>&1; echo $? > "$folder.$name.status") ; } 2>&1 )
  status=$(cat "$folder.$name.status")
  awk -v name="$name" -v commit="$commit" -v status="$status" -v t="$times" 'BEGIN {
    split(t, f, " ")
    printf "%s %s: %.0f s wall, %.0f s processor (%.0f user + %.0f system), exit status %s\n",
      commit, name, f[1], f[2] + f[3], f[2], f[3], status
  }'
}

run cold
# One line of one screen changes, as a developer's edit does: a definition, not a comment, so that
# the compiler cache cannot take it for the old text.
source=$(cd "$folder" && ls screens/*.cpp | head -n 1)
echo "namespace { [[maybe_unused]] constexpr int c_ci_cost_edit = $(date +%s); }" >> "$folder/$source"
run warm
