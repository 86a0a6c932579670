#!/usr/bin/env bash
# Rebuilds the sample design examples/Chip328 from the real 328-pad die:
# the pin list from the CSV files, then the project (net list, blank die picture, pads) by the
# command FLPLA, run by the test that checks the sample.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/die328_to_pinlist.py "${1:-../shared/data/real-die-328}" examples/Chip328/Chip328.PinList
cmake --build build --target tessaline_tests >/dev/null
TESSALINE_WRITE_EXAMPLE=1 QT_QPA_PLATFORM=offscreen build/tests/tessaline_tests \
    --gtest_filter='Chip328Example.FlplaPlacesEveryPadOnItsSide'
# The project names its net list, pin list and die picture by file name alone: the project
# reader looks for them in the project's own folder, so the sample opens from any clone.
sed -i -E 's#^(NLFiln|PinList|DieFileName)=.*/#\1=#' examples/Chip328/Chip328.prj
# The reports carry the folder they were written in; opening the project writes them again.
rm -f examples/Chip328/Chip328.wrl_*
ls examples/Chip328
