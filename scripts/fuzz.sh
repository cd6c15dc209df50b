#!/usr/bin/env bash
# Builds the fuzz preset (clang, libFuzzer + ASan + UBSan) and runs each fuzz target for
# SECONDS (default 30) on its seeds in tests/fuzz/corpus/NAME/; fails if any target finds a
# crash, a sanitizer report, a hang or a broken check. Without clang it says so and passes.
#   scripts/fuzz.sh [SECONDS] [NAME...]     NAME: script, scene, datetime, store
# New inputs that reach new code are kept in build/fuzz/corpus/NAME/ (not committed); a
# failing input is saved as build/fuzz/findings/NAME-crash-... and its path printed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(script scene datetime store)

if ! command -v clang++ >/dev/null; then
    echo "fuzz: clang++ not found, fuzz targets not run (scripts/install-deps.sh installs it)"
    exit 0
fi

cmake --preset fuzz ${KW_WERROR:+-DKW_WERROR=ON} >/dev/null
cmake --build --preset fuzz

# The scene and store targets write their input to a file each run; in memory that costs
# no disk sync, which makes the store target some ten times faster.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
    export TMPDIR=/dev/shm
fi

failed=()
for name in "${targets[@]}"; do
    corpus="build/fuzz/corpus/$name"
    findings="build/fuzz/findings"
    mkdir -p "$corpus" "$findings"
    echo "== fuzz $name (${seconds}s)"
    dict=()
    [ -f "tests/fuzz/$name.dict" ] && dict=(-dict="tests/fuzz/$name.dict")
    # The first folder takes the new inputs; the committed seeds are only read.
    if ! build/fuzz/tests/fuzz/fuzz_"$name" -max_total_time="$seconds" -timeout=20 \
        -print_final_stats=1 -artifact_prefix="$findings/$name-" "${dict[@]}" \
        "$corpus" "tests/fuzz/corpus/$name" >"build/fuzz/fuzz-$name.log" 2>&1; then
        tail -n 60 "build/fuzz/fuzz-$name.log"
        failed+=("$name")
    else
        grep -E '^stat::number_of_executed_units|^stat::new_units_added' \
            "build/fuzz/fuzz-$name.log" || true
    fi
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz: failed: ${failed[*]} (inputs in build/fuzz/findings/, logs in build/fuzz/)"
    exit 1
fi
echo "fuzz: no findings"
