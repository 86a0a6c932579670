#!/usr/bin/env bash
# Draws docs/layers.png from the library graph of cmake --graphviz (the options are in
# CMakeGraphVizOptions.cmake): each library above the libraries it links, without the legend
# and without the links that others already imply. Needs Graphviz (dot, tred).
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cmake -S . -B "$out/build" -G Ninja --graphviz="$out/graph.dot" >/dev/null
sed '/^subgraph clusterLegend {/,/^}/d' "$out/graph.dot" | tred \
    | dot -Nfontname=DejaVuSans -Nfontsize=11 -Gnodesep=0.2 -Granksep=0.35 -Gdpi=72 -Tpng -o docs/layers.png
echo "docs/layers.png"
