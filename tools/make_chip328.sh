#!/usr/bin/env bash
# Rebuilds the sample design examples/Chip328 from the real 328-pad die:
# the pin list from the CSV files, then the project (net list, blank die picture, pads) by the
# command FLPLA, run by the test that checks the sample.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/die328_to_pinlist.py "${1:-/work/shared/data/real-die-328}" examples/Chip328/Chip328.PinList
cmake --build build --target tessaline_tests >/dev/null
TESSALINE_WRITE_EXAMPLE=1 QT_QPA_PLATFORM=offscreen build/tests/tessaline_tests \
    --gtest_filter='Chip328Example.*'
ls examples/Chip328
