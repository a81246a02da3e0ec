#!/usr/bin/env bash
# Builds the browser version (WebAssembly, Emscripten from Debian's packages) into build/web and
# serves it on 127.0.0.1, or tests it in headless Chromium.
#
#   bash scripts/web.sh [--port N]   build, then serve build/web/apps/snowpaint (Ctrl+C stops)
#   bash scripts/web.sh --test       build; test the browser build's choices natively (stb
#                                    decoders, no threads: build/web-native); serve on a free
#                                    port and play a level in headless Chromium at a phone and
#                                    a desktop size (tests/web); screenshots in build/web-test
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

# The test, first natively: the browser build's choices (stb decoders, no threads) in the
# test programs of the modules they change.
native="$root/build/web-native"
cmake -S "$root" -B "$native" -DCMAKE_BUILD_TYPE=Release -DSNOWPAINT_TESTS=ON -DSNOWPAINT_BENCH=OFF \
  -DSNOWPAINT_IMAGE_BACKEND=stb -DSNOWPAINT_THREADS=OFF "${launcher[@]}" >/dev/null
native_tests=(test_engine_graphics test_engine_ui test_engine_platform test_engine_backend test_nativeplugin)
cmake --build "$native" -j "${JOBS:-4}" --target "${native_tests[@]}"
# The desktop games service answers from its own thread and is left out of the page
# (cmake/Web.cmake), so its end-to-end tests do not belong to the page's choices.
declare -A native_filter=([test_nativeplugin]="-GamesServiceTest.*:GamesCrashTest.*")
for program in "${native_tests[@]}"; do
  (cd "$native" && SNOWPAINT_SOURCE_DIR="$root" "./$program" --gtest_brief=1 \
     "--gtest_filter=${native_filter[$program]:-*}") || { echo "web: $program failed (stb, no threads)" >&2; exit 1; }
done
echo "web: the stb and no-thread test programs passed"
# The browser build's number conversions (cmake/web/LibcxxCompat.h) against the system's.
check="$dir/charconv-check"
mkdir -p "$check"
c++ -std=c++20 -O2 "$root/tests/web/CharconvCheck.cpp" -o "$check/native"
em++ -std=c++20 -O2 -include "$root/cmake/web/LibcxxCompat.h" -sENVIRONMENT=node -sSINGLE_FILE=1 \
  "$root/tests/web/CharconvCheck.cpp" -o "$check/web.js"
"$check/native" >"$check/native.txt"
node "$check/web.js" >"$check/web.txt"
diff "$check/native.txt" "$check/web.txt" || { echo "web: number conversions differ from the system's" >&2; exit 1; }
echo "web: number conversions match the system's"

# Then in the browser: the npm driver, a server on a free port, one browser session.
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
