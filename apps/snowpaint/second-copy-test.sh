#!/bin/sh
# apps/snowpaint/second-copy-test.sh - a second copy of the program on one data folder is refused
#
# Usage: second-copy-test.sh <snowpaint executable>. Starts one headless copy on a fresh data
# folder, waits until it holds the folder's lock, then checks that a second copy exits non-zero
# with a message naming the folder, and that after the first copy is killed the folder is free.
set -u
program="$1"
folder="$(mktemp -d)"
trap 'kill -9 "$first" 2>/dev/null; rm -rf "$folder"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$program" --headless --frames 1000000000 --size 64x64 --threads 1 --data-dir "$folder" >/dev/null 2>&1 &
first=$!
tries=0
until [ "$(cat "$folder/snowpaint.lock" 2>/dev/null)" = "$first" ]; do
    tries=$((tries + 1))
    [ "$tries" -le 300 ] || fail "the first copy never took the lock"
    kill -0 "$first" 2>/dev/null || fail "the first copy ended early"
    sleep 0.1
done

output="$("$program" --headless --frames 1 --size 64x64 --threads 1 --data-dir "$folder" 2>&1)" && fail "the second copy ran (exit 0)"
case "$output" in
    *"another copy"*"$folder"*) ;;
    *) fail "the second copy did not name the folder: $output" ;;
esac

kill -9 "$first"
wait "$first" 2>/dev/null
"$program" --headless --frames 1 --size 64x64 --threads 1 --data-dir "$folder" >/dev/null 2>&1 \
    || fail "the folder stayed locked after the first copy was killed"
echo "ok"
