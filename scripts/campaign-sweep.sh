#!/usr/bin/env bash
# Runs the hostile-image campaign over every family at many cases in the
# AddressSanitizer build, at a fresh seed unless one is given: what a change
# to an engine should pass before it lands. Fails on any case that is not a
# known open defect (tests/campaign/KnownOpen.cpp); each failure prints its
# seed and a one-command recipe.
#   scripts/campaign-sweep.sh [cases per family (default 60)] [seed]
set -euo pipefail
cd "$(dirname "$0")/.."
cases=${1:-60}
seed=${2:-random}
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZER=address -DVELMORA_BUILD_TESTS=ON >/dev/null
cmake --build build-asan --target velmora_campaign velmora-probe -j "$(nproc)"
exec build-asan/tests/campaign/velmora_campaign --family all --cases "$cases" --seed "$seed"
