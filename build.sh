#!/usr/bin/env bash
# One entry point for setting up, building, testing and playing.
#   ./build.sh play      install what is missing, build, generate the content, start the game
#   ./build.sh test      install what is missing, build, generate the content, run every test
#   ./build.sh sanitize  the same tests in a separate AddressSanitizer + UBSan build
#   ./build.sh fuzz [SECONDS]   every parser's libFuzzer target for SECONDS (default 60) each,
#                               in parallel; what they find is merged into tests/fuzz/corpus
#   ./build.sh soak [MINUTES]   the whole game loop on the headless platform for MINUTES of game
#                               time (default 60), checking memory, caches and the mixer per lap
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libx11-dev
  libfreetype-dev libfontconfig-dev fonts-ipafont-gothic
  zlib1g-dev libvorbis-dev libfluidsynth-dev timgm6mb-soundfont
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xdotool x11-utils xfonts-base python3
  libpixman-1-dev
  clang libclang-rt-14-dev
)
# Beyond the base image's own packages,
# everything the build, the tests and the program need is listed above.
# xfonts-base: SDL's X11 message boxes draw with X core fonts; without them
# no box shows, so the quit confirmation could never be answered.

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

jobs=$(nproc 2>/dev/null || echo 4)

build() { # build dir, extra cmake args...
  local dir=$1; shift
  cmake -S . -B "$dir" "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

# Every library is instrumented for coverage (but for the plain fills listed in
# tests/fuzz/coverage_ignore.txt); only the targets link libFuzzer.
fuzz_flags="-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
fuzz_flags+=" -fsanitize-coverage-ignorelist=$PWD/tests/fuzz/coverage_ignore.txt"

# Runs every fuzz target of a fuzz build in parallel for the given seconds
# on its kept corpus and seeds, prints each one's executions and coverage,
# merges new inputs into tests/fuzz/corpus/NAME and fails on any crash,
# leak or input slower than one second (the artifacts are kept).
run_fuzzers() { # build dir (absolute or relative to the tree), seconds
  local dir=$1 seconds=$2 failed=0 passed=0 fork=()
  [[ $dir = /* ]] || dir=$PWD/$dir
  local work=$dir/fuzz-run
  # SUIRYO_FUZZ_FORK=N runs each target as N processes (long runs).
  [ "${SUIRYO_FUZZ_FORK:-0}" -gt 0 ] && fork=(-fork="$SUIRYO_FUZZ_FORK" -ignore_crashes=0)
  rm -rf "$work" && mkdir -p "$work"
  # Each input is written to a scratch file: memory-backed when possible,
  # in a folder of this run's own, removed at the end.
  local scratch
  scratch=$(mktemp -d "$( [ -d /dev/shm ] && echo /dev/shm || echo /tmp )/suiryo-fuzz.XXXXXX")
  export SUIRYO_FUZZ_SCRATCH=$scratch
  local names=()
  for exe in "$dir"/tests/fuzz/fuzz_*; do
    [ -x "$exe" ] || continue
    local name=${exe##*/fuzz_}
    [ "$name" = make_seeds ] && continue
    names+=("$name")
    mkdir -p "$work/$name" "tests/fuzz/corpus/$name" "$dir/tests/fuzz/seeds/$name"
    ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp" \
      UBSAN_OPTIONS=print_stacktrace=1 \
      "$exe" "${fork[@]}" -max_total_time="$seconds" -timeout=1 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$work/$name-" "$work/$name" \
      "$PWD/tests/fuzz/corpus/$name" "$dir/tests/fuzz/seeds/$name" >"$work/$name.log" 2>&1 &
  done
  if [ ${#names[@]} -eq 0 ]; then
    echo "no fuzz targets in $dir" >&2
    return 1
  fi
  wait
  for name in "${names[@]}"; do
    local log=$work/$name.log runs cov
    # The final stats, or (forked runs) the last status line's count.
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    [ -n "$runs" ] || runs=$(sed -n 's/^#\([0-9]*\).*cov:.*/\1/p' "$log" | tail -1)
    cov=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$log" | tail -1 || true)
    if ls "$work/$name"-* >/dev/null 2>&1 || [ -z "$runs" ]; then
      failed=$((failed + 1))
      echo "fuzz $name: FAILED after ${runs:-?} executions (${cov:-no coverage}); see $log"
      grep -m 3 -E 'ERROR|SUMMARY|Test unit written' "$log" || true
    else
      passed=$((passed + 1))
      echo "fuzz $name: $runs executions, $cov, no crash, leak or timeout"
      "$dir/tests/fuzz/fuzz_$name" -merge=1 "$PWD/tests/fuzz/corpus/$name" "$work/$name" \
        >"$work/$name.merge.log" 2>&1 || true
    fi
  done
  rm -rf "$scratch"
  echo "fuzz: $passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}

case "${1:-}" in
  play)
    install_missing
    build build
    if [ ! -x build/game/suiryo ]; then
      echo "The game executable is not built yet: only the libraries and their tests exist so far." >&2
      exit 1
    fi
    cd build/content && exec ../game/suiryo
    ;;
  test)
    install_missing
    build build
    ctest --test-dir build -j "$jobs" --output-on-failure
    ;;
  sanitize)
    install_missing
    build build-asan -DSUIRYO_SANITIZE=ON -DSUIRYO_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
      LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp" \
      ctest --test-dir build-asan -j "$jobs" --output-on-failure
    ;;
  fuzz)
    install_missing
    build "${SUIRYO_FUZZ_BUILD:-build-fuzz}" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSUIRYO_FUZZ=ON -DSUIRYO_BUILD_TESTS=ON -DSUIRYO_BUILD_BENCH=OFF \
      "-DCMAKE_C_FLAGS=$fuzz_flags" "-DCMAKE_CXX_FLAGS=$fuzz_flags" \
      "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined"
    run_fuzzers "${SUIRYO_FUZZ_BUILD:-build-fuzz}" "${2:-60}"
    ;;
  soak)
    install_missing
    build build
    SUIRYO_SOAK_MINUTES="${2:-60}" build/tests/reliability/reliability_tests \
      --gtest_filter='Soak.*'
    ;;
  *)
    echo "usage: $0 play|test|sanitize|fuzz [SECONDS]|soak [MINUTES]" >&2
    exit 2
    ;;
esac
