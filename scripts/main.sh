#!/usr/bin/env bash
# Installs what is needed, builds, and runs the main job.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
if [ -x scripts/run-sample.sh ]; then
    scripts/run-sample.sh
else
    echo "The sample case is not bundled yet; the programs are in build/bin."
fi
