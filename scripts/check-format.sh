#!/usr/bin/env bash
# Fails, naming each file and line, when a tracked C++ file is not as clang-format (the
# repo's .clang-format) would write it. `clang-format -i FILE` mends one.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z '*.h' '*.cpp' | xargs -0 clang-format --dry-run --Werror
echo "format: every C++ file is clang-formatted"
