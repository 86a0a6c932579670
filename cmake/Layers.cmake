# The layers of src/, lowest first. A folder includes its own headers and those of lower
# layers only; only a window folder (ui/) includes a window header, and it may include its own
# folder's logic. Each line also names the folders whose libraries the folder's library links
# (its window library links theirs too): adding a dependency is adding a name, and a name
# from a higher layer is refused at configure time.
#
# tools/check_layers.cmake checks the includes against this table (a CTest test runs it).
#
#          folder       layer  links
tess_layer(core          0)
tess_layer(dieview       1     core)
tess_layer(language      1     core)
tess_layer(editing       2     core dieview)
tess_layer(tiers         3     core dieview editing)
tess_layer(fanout        4     core dieview language editing tiers)
tess_layer(dieattach     4     core dieview language tiers)
tess_layer(paddialogs    4     core dieview language editing tiers)
tess_layer(netlist       5     core dieview language editing tiers paddialogs)
tess_layer(properties    5     core dieview language editing tiers fanout)
tess_layer(exchange      6     core dieview editing tiers dieattach netlist)
tess_layer(editors       7     core dieview language editing tiers properties exchange)
tess_layer(dxf           7     core dieview tiers dieattach exchange)
tess_layer(mainwin       8     core dieview language editing tiers dieattach fanout paddialogs netlist
                               properties exchange editors dxf)
tess_layer(commands      9     core dieview language editing tiers dieattach fanout paddialogs netlist
                               properties exchange editors dxf mainwin)
# The program's windows: the main window builds every window and the command box.
tess_layer(mainwin/ui   10     commands)
# The viewer's and the estimator's own folders (programs of their own).
tess_layer(viewer        1)
tess_layer(estimator     2     viewer)
