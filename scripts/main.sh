#!/usr/bin/env bash
# Installs what is needed, builds, and runs the main job: VekS on a fresh copy of the sample
# project when a display is there, otherwise the sample case computed by VekSolver.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    scripts/start-veks.sh
else
    echo "No display is available, so VekS cannot show its window;"
    echo "computing the sample case with VekSolver instead."
    scripts/run-sample.sh
fi
