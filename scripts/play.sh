#!/usr/bin/env bash
# Builds the game in Release and starts it. Without a display it plays headless instead:
# the built-in player plays three levels, pictures of the play land in a folder, and the
# player's own progress is left alone (the demo keeps its data under build/).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
dir="$root/build/release"
cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DSNOWPAINT_TESTS=OFF -DSNOWPAINT_BENCH=OFF >/dev/null
cmake --build "$dir" -j "$(nproc)" --target snowpaint
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$dir/apps/snowpaint/snowpaint" "$@"
fi
shots="$root/build/screenshots"
data="$root/build/headless-data"
rm -rf "$data"
echo "No display found: playing headless (3 levels by the built-in player)."
echo "Screenshots go to $shots"
exec "$dir/apps/snowpaint/snowpaint" --headless --autoplay 3 --screenshots "$shots" --data-dir "$data" "$@"
