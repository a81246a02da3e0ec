#!/usr/bin/env bash
# Builds everything in Release (build/release) and runs every test through CTest.
# Pass --sanitize to build and run the tests with AddressSanitizer and UBSan instead
# (build/asan), or --tsan to build the test programs of the threaded modules (the scheduler's
# hand-off, the Java bridge and its plugin threads, the platform's background writers, the
# audio mixer fed from the main thread while it mixes on another) with
# ThreadSanitizer and run them (build/tsan).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
jobs="$(nproc)"
tsan_programs=(test_framework_core test_framework_android test_engine_java test_nativeplugin test_engine_platform test_engine_audio test_framework_storage test_framework_playgames test_framework_device test_engine_graphics test_engine_ui)
case "${1:-}" in
  --sanitize) dir="$root/build/asan"; flags=(-DCMAKE_BUILD_TYPE=Debug -DSNOWPAINT_SANITIZE=address -DSNOWPAINT_BENCH=OFF) ;;
  --tsan)     dir="$root/build/tsan"; flags=(-DCMAKE_BUILD_TYPE=Debug -DSNOWPAINT_SANITIZE=thread -DSNOWPAINT_BENCH=OFF) ;;
  "")         dir="$root/build/release"; flags=(-DCMAKE_BUILD_TYPE=Release -DSNOWPAINT_BENCH=ON) ;;
  *) echo "usage: $0 [--sanitize|--tsan]" >&2; exit 2 ;;
esac
# A compiler cache, where the machine has one, makes rebuilds after small changes quick.
if command -v ccache >/dev/null 2>&1; then flags+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache); fi
cmake -S "$root" -B "$dir" -DSNOWPAINT_TESTS=ON "${flags[@]}" >/dev/null
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
# Leaks inside the system's bus, GL and X libraries are theirs (see tests/lsan.supp); ours count.
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"

if [ "${1:-}" = "--tsan" ]; then
  cmake --build "$dir" -j "$jobs" --target "${tsan_programs[@]}"
  status=0
  for program in "${tsan_programs[@]}"; do
    "$dir/$program" --gtest_brief=1 || status=1
  done
  exit $status
fi

cmake --build "$dir" -j "$jobs"
ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 300
