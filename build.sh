#!/usr/bin/env bash
# One entry point for setting up, building, testing and playing.
#   ./build.sh play      install what is missing, build, generate the content, start the game
#   ./build.sh test      install what is missing, build, generate the content, run every test
#   ./build.sh sanitize  the same tests in a separate AddressSanitizer + UBSan build
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev
  libfreetype-dev libfontconfig-dev fonts-ipafont-gothic
  zlib1g-dev libvorbis-dev libfluidsynth-dev timgm6mb-soundfont
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xdotool x11-utils xfonts-base python3
  libpixman-1-dev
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
  *)
    echo "usage: $0 play|test|sanitize" >&2
    exit 2
    ;;
esac
