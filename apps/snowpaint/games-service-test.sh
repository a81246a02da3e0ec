#!/bin/sh
# apps/snowpaint/games-service-test.sh - the program reports to the desktop games service and resumes from it
#
# Usage: games-service-test.sh <snowpaint executable>. Plays two drawings headless on a fresh
# data folder and checks that both were reported and saved; then plays one more in a new run and
# checks that the count went on from the saved game (drawing 3), and that the achievements
# screen opens headless once the player is signed in.
set -u
program="$1"
folder="$(mktemp -d)"
trap 'rm -rf "$folder"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

first="$("$program" --headless --autoplay 2 --size 320x240 --threads 1 --dev --data-dir "$folder/data" 2>&1)" || fail "the first run failed: $first"
case "$first" in
    *"Games service: drawing 2 with"*"Save GameProgress {\"drawings\":2,"*) ;;
    *) fail "the first run did not report two drawings: $first" ;;
esac
[ -f "$folder/data/games.sqlite3" ] || fail "no games database in the data folder"

second="$("$program" --headless --autoplay 1 --size 320x240 --threads 1 --dev --data-dir "$folder/data" 2>&1)" || fail "the second run failed: $second"
case "$second" in
    *"JSONGameProgressLoaded {\"drawings\":2,"*"Games service: drawing 3 with"*) ;;
    *) fail "the second run did not resume from the saved game: $second" ;;
esac

"$program" --headless --frames 40 --size 640x480 --threads 1 --show-achievements --screenshots "$folder/shots" \
    --data-dir "$folder/data" >/dev/null 2>&1 || fail "the screen run failed"
[ -n "$(ls "$folder/shots" 2>/dev/null)" ] || fail "no picture of the achievements screen"
echo "games service: reported, saved and resumed"
