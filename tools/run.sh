#!/usr/bin/env bash
# Installs what is missing, builds, and starts Tessaline on the sample design.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
tools/build.sh
sample=examples/Chip328/Chip328.prj
if [ -f "$sample" ]; then
    exec build/bin/tessaline "\"$PWD/$sample\""
fi
exec build/bin/tessaline
