#!/usr/bin/env bash
# Starts VekS on a fresh copy of the sample project.
#   VEKS_BIN_DIR      program folder (default build/bin)
#   VEKS_PROJECT_DIR  folder for the copy (default build/sample-project, emptied first)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bin="$(cd "${VEKS_BIN_DIR:-$root/build/bin}" && pwd)"
if [ ! -x "$bin/VekS" ]; then
    echo "VekS is not built: $bin/VekS" >&2
    exit 1
fi
project="${VEKS_PROJECT_DIR:-$root/build/sample-project}"
rm -rf "$project"
mkdir -p "$project"
cp "$root/data/sample/Sample.vek" "$project/"
cp -R "$root/data/sample/Sample.file" "$project/"
echo "Starting VekS on $project/Sample.vek"
exec "$bin/VekS" "$project/Sample.vek"
