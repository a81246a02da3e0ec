#!/usr/bin/env bash
# Builds everything in Release (build/release) and runs every test through CTest.
# Pass --sanitize to build and run the tests with AddressSanitizer and UBSan instead
# (build/asan), or --tsan for ThreadSanitizer (build/tsan).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
jobs="$(nproc)"
case "${1:-}" in
  --sanitize) dir="$root/build/asan"; flags=(-DCMAKE_BUILD_TYPE=Debug -DSNOWPAINT_SANITIZE=address -DSNOWPAINT_BENCH=OFF) ;;
  --tsan)     dir="$root/build/tsan"; flags=(-DCMAKE_BUILD_TYPE=Debug -DSNOWPAINT_SANITIZE=thread -DSNOWPAINT_BENCH=OFF) ;;
  "")         dir="$root/build/release"; flags=(-DCMAKE_BUILD_TYPE=Release) ;;
  *) echo "usage: $0 [--sanitize|--tsan]" >&2; exit 2 ;;
esac
cmake -S "$root" -B "$dir" "${flags[@]}" >/dev/null
cmake --build "$dir" -j "$jobs"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 300
