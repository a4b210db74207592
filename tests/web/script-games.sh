#!/bin/sh
# The browser script host under node against the native engine: each case
# runs a test game of tests/games in two copies of one run tree, once with
# the native engine (SpiderMonkey) and once with the engine built for node
# (the page's JavaScript engine), on the virtual clock with the same keys,
# and their standard error, exit status, captured frames and saves must be
# the same.
#
#   script-games.sh BUILD     (make test-web runs it)
set -u
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
games=$here/../games
work=$build/web-script-games
rm -rf "$work"
mkdir -p "$work"
passed=0
failed=0

# run_case NAME GAME SCRIPT KEYS [COMPARE [demo]]
#   SCRIPT: the game.inf line script=... ("" keeps the game's own game.inf)
#   KEYS: the keys file's text
#   COMPARE: all, or lines:N,M (those lines of standard error only)
#   demo: the demo's maps, spritesets, fonts, window styles and animation
#   are copied into the game first (its own scripts stay)
run_case() {
    name=$1 game=$2 script=$3 keys=$4 compare=${5:-all} assets=${6:-}
    for side in native node; do
        tree=$work/$name/$side
        mkdir -p "$tree/games" "$tree/frames"
        ln "$build/dist/engine" "$tree/engine" 2>/dev/null || cp "$build/dist/engine" "$tree/engine"
        cp -r "$build/dist/system" "$tree/system"
        printf '[Video]\nDriver=headless.so\nDefaultWidth=320\nDefaultHeight=240\n' >"$tree/engine.ini"
        if [ "$assets" = demo ]; then
            mkdir -p "$tree/games/$game"
            for folder in maps spritesets fonts windowstyles anim; do
                cp -r "$build/dist/games/demo/$folder" "$tree/games/$game/$folder"
            done
        fi
        cp -r "$games/$game/." "$tree/games/$game"
        if [ -n "$script" ]; then
            printf 'name=%s\nscript=%s\nscreen_width=320\nscreen_height=240\n' "$game" "$script" \
                >"$tree/games/$game/game.inf"
        fi
        printf '%b' "$keys" >"$tree/keys.txt"
    done
    env="TALVEX_CLOCK=virtual SDL_AUDIODRIVER=dummy TALVEX_CAPTURE_LIMIT=300 TALVEX_INPUT=keys.txt"
    tree=$work/$name/native
    (cd "$tree" && env -u DISPLAY -u WAYLAND_DISPLAY $env TALVEX_CAPTURE_DIR="$tree/frames" \
        timeout 60 ./engine -game "$game" >stdout.txt 2>stderr.txt; echo $? >status.txt)
    tree=$work/$name/node
    (cd "$tree" && env -u DISPLAY -u WAYLAND_DISPLAY $env TALVEX_CAPTURE_DIR="$tree/frames" \
        timeout 120 node "$here/node-engine.js" "$build/web/talvex_node.js" "$tree/engine" \
        -game "$game" >stdout.txt 2>stderr.txt; echo $? >status.txt)
    native=$work/$name/native node=$work/$name/node
    fault=""
    cmp -s "$native/status.txt" "$node/status.txt" ||
        fault="exit status $(cat "$native/status.txt") natively, $(cat "$node/status.txt") under node"
    if [ "$compare" = all ]; then
        [ -z "$fault" ] && ! cmp -s "$native/stderr.txt" "$node/stderr.txt" &&
            fault="standard error differs"
    else
        for line in $(echo "${compare#lines:}" | tr ',' ' '); do
            [ "$(sed -n "${line}p" "$native/stderr.txt")" = "$(sed -n "${line}p" "$node/stderr.txt")" ] ||
                fault="line $line of standard error differs"
        done
    fi
    if [ -z "$fault" ] && [ "$compare" = all ]; then
        (cd "$native/frames" && ls) >"$work/$name/frames-native.txt"
        (cd "$node/frames" && ls) >"$work/$name/frames-node.txt"
        if ! cmp -s "$work/$name/frames-native.txt" "$work/$name/frames-node.txt"; then
            fault="different frames captured"
        else
            for frame in $(cat "$work/$name/frames-native.txt"); do
                cmp -s "$native/frames/$frame" "$node/frames/$frame" || { fault="$frame differs"; break; }
            done
        fi
    fi
    if [ -z "$fault" ] && [ -d "$native/games/$game/save" -o -d "$node/games/$game/save" ]; then
        diff -r "$native/games/$game/save" "$node/games/$game/save" >/dev/null 2>&1 ||
            fault="the saves differ"
    fi
    if [ -z "$fault" ]; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "script-games: $name: $fault"
        diff "$native/stderr.txt" "$node/stderr.txt" | head -20
    fi
}

. "$here/script-games.cases"

echo "script-games: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
