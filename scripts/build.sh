#!/usr/bin/env bash
# Configures and builds one preset (debug, release or sanitize; default release).
set -euo pipefail
preset="${1:-release}"
cd "$(dirname "$0")/.."
cmake --preset "$preset" ${KW_WERROR:+-DKW_WERROR=ON} >/dev/null
cmake --build --preset "$preset"
