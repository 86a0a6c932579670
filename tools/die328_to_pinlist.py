#!/usr/bin/env python3
"""Makes the sample pin list examples/Chip328/Chip328.PinList from the real 328-pad die.

Input: die_pads.csv (pad number, name, side, layer, centre X/Y and size in millimetres from
the die centre) and substrate_pads.csv (the net of each pad's wire, same numbering).
Output: a pin list with the die centre as origin, sizes and positions in microns, the pad
name as package pin, the substrate net as net, and the type from the net (VSS ground,
VDD and V33 power, everything else signal). Lines end in CR-LF.

Usage: tools/die328_to_pinlist.py [DATA_DIR] [OUT_FILE]
"""
import csv
import os
import sys

DIE_SIZE_UM = 5000  # pad centres lie 2439 um from the centre; the pads reach 2477 um


def main():
    # The die data lies beside the repository, in the team's shared folder.
    data = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(__file__), "..", "..", "shared", "data", "real-die-328")
    out = sys.argv[2] if len(sys.argv) > 2 else os.path.join(
        os.path.dirname(__file__), "..", "examples", "Chip328", "Chip328.PinList")
    with open(os.path.join(data, "die_pads.csv"), newline="") as f:
        pads = list(csv.DictReader(f))
    with open(os.path.join(data, "substrate_pads.csv"), newline="") as f:
        nets = {row["Subs#"]: row["Net Name"] for row in csv.DictReader(f)}

    def um(mm):
        return float(mm) * 1000.0

    def kind(net):
        if net == "VSS":
            return "GROUND"
        if net in ("VDD", "V33"):
            return "POWER"
        return "SIGNAL"

    lines = [
        "Component  U1",
        "Part  BSG_TWO_328",
        "",
        "Die Width  %d" % DIE_SIZE_UM,
        "Die Height  %d" % DIE_SIZE_UM,
        "Die Thickness  300",
        "",
        "Origin  Center",
        "",
        "Technology Wire_Bond",
        "",
        "Pin  Height  Width  X  Y  PkgPin  Type  Net  Shape",
    ]
    for p in pads:
        net = nets.get(p["Die#"], "")
        lines.append("%s  %.3f  %.3f  %.3f  %.3f  %s  %s  %s  Rectangle" % (
            p["Die#"], um(p["Height"]), um(p["Width"]), um(p["Die X"]), um(p["Die Y"]),
            p["Pad Name"], kind(net), net))
    with open(out, "w", newline="") as f:
        f.write("\r\n".join(lines) + "\r\n")
    print("%s: %d pins" % (out, len(pads)))


if __name__ == "__main__":
    main()
