#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
# A failed test runs once more before it counts; its first output stays in the log.
ctest --test-dir build --output-on-failure --parallel "$(nproc)" --timeout 600 \
    --repeat until-pass:2
