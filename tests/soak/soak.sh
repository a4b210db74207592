#!/bin/bash
# Soak run, by hand: plays a game for a stretch of virtual time with random
# walking under the headless driver and checks that the engine neither
# crashes nor grows while it plays: resident memory at the end of the steady
# part must be within 10 % of the memory at its start. Not part of CI (its
# memory samples are taken by wall time).
#
#   tests/soak/soak.sh [DIST_DIR] [GAME] [MINUTES] [SEED]
#
# DIST_DIR defaults to build/dist, GAME to demo, MINUTES to 30. The
# engine's clock is virtual, so "a minute" is a minute of game time. How far
# the game has got is read from the headless driver's captures (one frame in
# 600 is written): every memory sample is paired with the last frame
# captured before it. The steady part starts once 3600 frames (a minute of
# the map engine's 60 a second) have been presented and ends with the last
# frame captured, so start-up and shutdown are never judged.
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
mkdir frames
# The frame number of the newest capture (frame-000600.png ...), 0 before any.
latest_frame() {
    local newest
    newest=$(ls frames | tail -n 1)
    newest=${newest//[^0-9]/}
    echo $((10#${newest:-0}))
}
env -u DISPLAY -u WAYLAND_DISPLAY TALVEX_CLOCK=virtual TALVEX_INPUT=keys.txt \
    TALVEX_CAPTURE_DIR="$tree/frames" TALVEX_CAPTURE_EVERY=600 \
    SDL_AUDIODRIVER=dummy ./engine -game "$game" >stdout.txt 2>stderr.txt </dev/null &
pid=$!
: >rss.txt
while kill -0 "$pid" 2>/dev/null; do
    frame=$(latest_frame)
    rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true)
    [ -z "$rss" ] || echo "$frame $rss" >>rss.txt
    sleep 0.05
done
status=0
wait "$pid" || status=$?
final=$(latest_frame)

# Samples of the steady part: a minute of frames in, and before the last
# capture (after it the engine may already be shutting down).
awk -v final="$final" '$1 >= 3600 && $1 < final { print $2 }' rss.txt >steady.txt
samples=$(wc -l <steady.txt)
echo "engine exit status: $status; $samples memory samples while playing (frames 3600 to $final)"
if [ "$status" -ne 0 ]; then
    echo "FAILED: the engine ended with status $status"
    cat stderr.txt
    exit 1
fi
if [ "$samples" -lt 10 ]; then
    echo "FAILED: the run was too short to judge (${samples} samples while playing)"
    exit 1
fi
first=$(head -n 1 steady.txt)
last=$(tail -n 1 steady.txt)
echo "resident at the start of the steady part: ${first} kB; at its end: ${last} kB"
if [ "$last" -gt $((first * 110 / 100)) ]; then
    echo "FAILED: memory grew by more than 10 %"
    exit 1
fi
echo "soak passed"
