#!/usr/bin/env bash
# Builds the browser version (WebAssembly, Emscripten from Debian's packages) into build/web and
# serves it on 127.0.0.1, or tests it in headless Chromium.
#
#   bash scripts/web.sh [--port N]   build, then serve build/web/apps/snowpaint (Ctrl+C stops)
#   bash scripts/web.sh --test       build, serve on a free port, play a level in headless
#                                    Chromium at a phone and a desktop size (tests/web), stop;
#                                    screenshots land in build/web-test
#
# Both print what a phone downloads (the .wasm, .data and .js, gzip-compressed). Missing
# packages are installed like the other scripts do; the test's browser driver (playwright-core
# from npm, never a browser download) goes to build/web-tools. Emscripten on Debian 12 needs
# NODE_PATH=/usr/share/nodejs (for node-acorn).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
test_run=false
port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --test) test_run=true ;;
    --port) port="${2:?--port needs a number}"; shift ;;
    *) echo "usage: bash scripts/web.sh [--test] [--port N]" >&2; exit 2 ;;
  esac
  shift
done

bash "$root/scripts/install-deps.sh"
export NODE_PATH=/usr/share/nodejs
dir="$root/build/web"
launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
emcmake cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
cmake --build "$dir" -j "${JOBS:-4}" --target snowpaint
site="$dir/apps/snowpaint"

# What a phone downloads, compressed as a web server would send it.
gz() { gzip -9 -c "$1" | wc -c; }
wasm=$(gz "$site/snowpaint.wasm"); data=$(gz "$site/snowpaint.data"); js=$(gz "$site/snowpaint.js")
page=$(gz "$site/index.html")
total=$((wasm + data + js + page))
printf 'web: download (gzip -9): wasm %d KB, data %d KB, js %d KB, page %d KB; total %.2f MB (goal: under 8 MB)\n' \
  $((wasm / 1024)) $((data / 1024)) $((js / 1024)) $((page / 1024)) "$(python3 -c "print($total / 1048576)")"

if ! $test_run; then
  echo "Snowpaint in the browser: http://127.0.0.1:$port/ (add ?autoplay=1 for the built-in player; Ctrl+C stops)"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site"
fi

# The test: the npm driver, a server on a free port, one browser session.
tools="$root/build/web-tools"
if [ ! -f "$tools/node_modules/playwright-core/package.json" ]; then
  mkdir -p "$tools"
  [ -f "$tools/package.json" ] || echo '{"name":"snowpaint-web-tools","private":true}' >"$tools/package.json"
  (cd "$tools" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm install --no-audit --no-fund --silent playwright-core@1)
fi
chromium_path="$(command -v chromium || true)"
[ -n "$chromium_path" ] || { echo "web: chromium is not on PATH (scripts/packages.txt lists it)" >&2; exit 1; }
free_port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$free_port" --bind 127.0.0.1 --directory "$site" >"$dir/http-server.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$free_port/')" 2>/dev/null && break
  sleep 0.1
done
out="$root/build/web-test"
rm -rf "$out"
CHROMIUM="$chromium_path" PLAYWRIGHT_CORE="$tools/node_modules/playwright-core" \
  node "$root/tests/web/play-test.js" "http://127.0.0.1:$free_port/" "$out"
echo "web: screenshots in $out"
