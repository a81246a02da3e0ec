#!/usr/bin/env bash
# Builds the JSON reader's fuzz target (tests/fuzz/JsonFuzz.cpp) with clang's libFuzzer,
# AddressSanitizer and UBSan, and runs it for a fixed time on a seed corpus made from the
# conformance suite in tests/data/json. New inputs the fuzzer finds go to build/fuzz/corpus;
# a crash leaves its input in build/fuzz and fails the script.
#
# Usage: scripts/fuzz.sh [seconds]        (default 30)
# Needs the packages clang and libclang-rt-14-dev (scripts/packages.txt).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-30}"
out="$root/build/fuzz"
mkdir -p "$out/objects" "$out/corpus"

compiler=clang++
command -v "$compiler" >/dev/null 2>&1 || compiler=clang++-14
launcher=()
if command -v ccache >/dev/null 2>&1; then launcher=(ccache); export CCACHE_BASEDIR="$root"; fi
flags=(-std=c++20 -O1 -g -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=undefined
       -Wall -Wextra -I"$root")

# The reader and writer with what they stand on: the runtime and the engine's math types.
sources=("$root"/runtime/*.cpp "$root"/engine/math/*.cpp
         "$root"/framework/storage/Json.cpp "$root"/framework/storage/JSONParser.cpp
         "$root"/framework/storage/JSONSerializer.cpp "$root"/framework/storage/JSONConverters.cpp
         "$root"/tests/fuzz/JsonFuzz.cpp)
objects=()
status=0
for source in "${sources[@]}"; do
  relative="${source#"$root"/}"
  object="$out/objects/${relative//\//_}.o"
  objects+=("$object")
  extra=(-fsanitize=fuzzer-no-link)
  "${launcher[@]}" "$compiler" "${flags[@]}" "${extra[@]}" -c "$source" -o "$object" &
  while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do wait -n || status=1; done
done
while [ "$(jobs -rp | wc -l)" -gt 0 ]; do wait -n || status=1; done
[ "$status" -eq 0 ] || { echo "fuzz.sh: building the fuzz target failed" >&2; exit 1; }
"$compiler" "${flags[@]}" -fsanitize=fuzzer "${objects[@]}" -o "$out/json_fuzz"

# Run for a fixed time; the suite's files are read-only seeds, new finds go to corpus/.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd "$out"
./json_fuzz -max_total_time="$seconds" -max_len=8192 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  corpus "$root/tests/data/json/JSONTestSuite/test_parsing"
