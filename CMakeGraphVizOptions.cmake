# cmake --graphviz: the libraries of the programs and how they link, without the tests,
# benchmarks, tools and outside libraries (tools/layers_graph.sh draws docs/layers.png).
set(GRAPHVIZ_GRAPH_NAME "Tessaline")
set(GRAPHVIZ_EXTERNAL_LIBS FALSE)
set(GRAPHVIZ_EXECUTABLES FALSE)
set(GRAPHVIZ_GENERATE_PER_TARGET FALSE)
set(GRAPHVIZ_GENERATE_DEPENDERS FALSE)
set(GRAPHVIZ_IGNORE_TARGETS "_tests$" "^bench_" "^command_replay$" "^dieview_draw$" "^mainwin_startup$"
    "^netlist_load$" "^text_helpers$" "^zeph_estimate$" "^helpdocs$" "^tessaline_logic$" "^tessaline_ui$")
