#!/usr/bin/env bash
# Installs what is missing, builds into build/ and runs every test with ctest,
# then builds and runs the tests again under AddressSanitizer and ThreadSanitizer,
# and runs each carving parser's fuzzer for a minute (clang).
# Every build's tests run even when an earlier build's fail; the summary at the
# end names the builds that failed, and the exit status is non-zero if any did.
# The next build is made (at a lower priority) while a build's tests run: the
# tests wait much on tools and devices, and their last long cases run alone.
#   ./test.sh           everything
#   ./test.sh --quick   the plain build only
set -euo pipefail
cd "$(dirname "$0")"

bash scripts/install-deps.sh

jobs=$(nproc)
quick=0
[ "${1:-}" = "--quick" ] && quick=1
failed=()
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

# run.sh configures build/ without the tests: name the option, or the cached OFF
# stays and ctest finds nothing to run.
build() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null && cmake --build "$dir" -j "$jobs"
}

# Builds into a folder, its log and status kept until its tests are due.
build_behind() {
  local dir=$1; shift
  local status=0
  build "$dir" "$@" >"$logs/$dir.log" 2>&1 || status=$?
  echo $status >"$logs/$dir.status"
}

# Waits for a build made behind, prints its log, and tells whether it built.
built_behind() {
  local dir=$1
  while [ ! -f "$logs/$dir.status" ] && kill -0 "$behind" 2>/dev/null; do sleep 5; done
  cat "$logs/$dir.log" 2>/dev/null || true
  [ "$(cat "$logs/$dir.status" 2>/dev/null)" = 0 ] || { failed+=("$dir (build)"); return 1; }
}

# A sanitizer build's tests start longest first, by the plain build's times:
# ctest starts tests it has no times for in the order they were added, and
# the long ones added last ran alone at the end.
run_tests() {
  local times=Testing/Temporary/CTestCostData.txt
  if [ "$1" != build ] && [ -f "build/$times" ] && [ ! -f "$1/$times" ]; then
    mkdir -p "$(dirname "$1/$times")" && cp "build/$times" "$1/$times"
  fi
  ctest --test-dir "$1" -j "$jobs" --output-on-failure --timeout 900 --no-tests=error || failed+=("$1")
  # The exploring campaign never fails, so ctest shows nothing of it: its seed, table and recipes.
  if [ -f "$1/campaign-explore.txt" ]; then cat "$1/campaign-explore.txt"; fi
}

# The sanitizer builds run their test programs (test discovery): they get the
# tests' options already.
asan_options=detect_leaks=1:abort_on_error=1
# The engine's tests link no Qt and run with every check; each Qt test sets
# its own options and suppressions (app/CMakeLists.txt, tests/app/sanitizers).
tsan_options="halt_on_error=1:second_deadlock_stack=1"

build build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_BUILD_TESTS=ON || failed+=("build (build)")
if [ $quick -eq 0 ]; then
  (
    renice -n 10 -p $BASHPID >/dev/null || true
    ASAN_OPTIONS=$asan_options build_behind build-asan -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZER=address -DVELMORA_BUILD_TESTS=ON
    CC=clang CXX=clang++ build_behind build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_FUZZ=ON -DFUZZ_SECONDS=60
    TSAN_OPTIONS=$tsan_options build_behind build-tsan -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZER=thread -DVELMORA_BUILD_TESTS=ON
  ) &
  behind=$!
fi
[ ${#failed[@]} -gt 0 ] || run_tests build

if [ $quick -eq 0 ]; then
  echo "== AddressSanitizer and UndefinedBehaviorSanitizer =="
  ! built_behind build-asan || ASAN_OPTIONS=$asan_options run_tests build-asan
  echo "== Carving fuzzers (clang, ASan and UBSan) =="
  ! built_behind build-fuzz || run_tests build-fuzz
  echo "== ThreadSanitizer =="
  ! built_behind build-tsan || TSAN_OPTIONS=$tsan_options run_tests build-tsan
fi

if [ ${#failed[@]} -gt 0 ]; then
  echo "== Failed: ${failed[*]} ==" >&2
  exit 1
fi
echo "== Every build's tests passed =="
