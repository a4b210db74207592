#!/bin/bash
# Soak run, by hand: plays a game for a stretch of virtual time with random
# walking under the headless driver and checks that the engine neither
# crashes nor grows: resident memory at the end must be within 10 % of the
# memory after the first minute. Not part of CI (it takes minutes).
#
#   tests/soak/soak.sh [DIST_DIR] [GAME] [MINUTES] [SEED]
#
# DIST_DIR defaults to build/dist, GAME to demo, MINUTES to 30. The
# engine's clock is virtual, so "a minute" is a minute of game time; the
# memory after the first minute is taken at 1/MINUTES of the wall time the
# run takes (the map engine's pace is steady once it runs).
set -euo pipefail
dist=$(cd "${1:-build/dist}" && pwd)
game=${2:-demo}
minutes=${3:-30}
seed=${4:-1}
tree=$(mktemp -d /tmp/talvex-soak.XXXXXX)
trap '[ -n "${SOAK_KEEP:-}" ] || rm -rf "$tree"' EXIT

ln "$dist/engine" "$tree/engine" 2>/dev/null || cp "$dist/engine" "$tree/engine"
cp -r "$dist/system" "$tree/system"
mkdir -p "$tree/games"
cp -r "$dist/games/$game" "$tree/games/$game"
printf '[Video]\nDriver=headless.so\n' >"$tree/engine.ini"

# Random walking: an arrow key held for 0.2 to 2 s, Enter now and then for
# the title menu and conversations; the window closes at the end.
awk -v seed="$seed" -v total=$((minutes * 60000)) 'BEGIN {
    srand(seed)
    split("UP DOWN LEFT RIGHT", keys, " ")
    t = 500
    while (t < total) {
        key = keys[int(rand() * 4) + 1]
        hold = 200 + int(rand() * 1800)
        printf "%d down %s\n%d up %s\n", t, key, t + hold, key
        t += hold + 50
        if (rand() < 0.3) { printf "%d press ENTER\n", t; t += 100 }
    }
    printf "%d close\n", total
}' >"$tree/keys.txt"

cd "$tree"
env -u DISPLAY -u WAYLAND_DISPLAY TALVEX_CLOCK=virtual TALVEX_INPUT=keys.txt \
    SDL_AUDIODRIVER=dummy ./engine -game "$game" >stdout.txt 2>stderr.txt </dev/null &
pid=$!
: >rss.txt
while kill -0 "$pid" 2>/dev/null; do
    awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null >>rss.txt || true
    sleep 0.2
done
status=0
wait "$pid" || status=$?

samples=$(wc -l <rss.txt)
echo "engine exit status: $status; $samples memory samples"
if [ "$status" -ne 0 ]; then
    echo "FAILED: the engine ended with status $status"
    cat stderr.txt
    exit 1
fi
if [ "$samples" -lt $((minutes * 2)) ]; then
    echo "FAILED: the run was too short to judge (${samples} samples)"
    exit 1
fi
first=$(sed -n "$((samples / minutes + 1))p" rss.txt)
last=$(grep -v '^$' rss.txt | tail -n 3 | head -n 1)
echo "resident after the first minute: ${first} kB; at the end: ${last} kB"
if [ "$last" -gt $((first * 110 / 100)) ]; then
    echo "FAILED: memory grew by more than 10 %"
    exit 1
fi
echo "soak passed"
