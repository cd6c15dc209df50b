#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test in the release and the
# sanitize (ASan + UBSan) builds, then runs each fuzz target for 30 s (scripts/fuzz.sh).
# Warnings are errors; every C++ file must be clang-formatted.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/check-format.sh
export KW_WERROR=1
jobs="$(nproc)"
for preset in release sanitize; do
  echo "== $preset build"
  scripts/build.sh "$preset"
  echo "== $preset tests"
  ctest --preset "$preset" -j "$jobs"
done
echo "== fuzz"
scripts/fuzz.sh 30
