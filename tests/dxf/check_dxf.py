#!/usr/bin/python3
"""Reads a DXF file with ezdxf and prints what the tests compare, as JSON: the audit's
errors, the entities per layer and type, every handle in file order (entities, vertices,
sequence ends), and the points of every polyline and text."""
import json
import sys

import ezdxf


def main(path):
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    out = {"version": doc.dxfversion, "errors": [str(e.message) for e in auditor.errors],
           "layers": {}, "handles": [], "polylines": [], "texts": [], "solids": [], "lines": [], "faces": []}
    for e in doc.modelspace():
        kind = e.dxftype()
        layer = e.dxf.layer
        out["layers"].setdefault(layer, {}).setdefault(kind, 0)
        out["layers"][layer][kind] += 1
        out["handles"].append(e.dxf.handle)
        if kind == "POLYLINE":
            pts = []
            for v in e.vertices:
                out["handles"].append(v.dxf.handle)
                loc = v.dxf.location
                pts.append([loc.x, loc.y, loc.z, v.dxf.get("bulge", 0.0)])
            out["handles"].append(e.seqend.dxf.handle)
            out["polylines"].append({"layer": layer, "closed": e.is_closed, "is3d": e.is_3d_polyline,
                                     "width": e.dxf.get("default_start_width", 0.0), "points": pts})
        elif kind == "TEXT":
            p = e.dxf.insert
            out["texts"].append({"text": e.dxf.text, "x": p.x, "y": p.y, "z": p.z,
                                 "rotation": e.dxf.get("rotation", 0.0), "halign": e.dxf.get("halign", 0)})
        elif kind == "SOLID":
            out["solids"].append({"layer": layer, "points": [list(e.dxf.get(n)) for n in ("vtx0", "vtx1", "vtx2", "vtx3")]})
        elif kind == "LINE":
            out["lines"].append({"layer": layer, "start": list(e.dxf.start), "end": list(e.dxf.end)})
        elif kind == "3DFACE":
            out["faces"].append([list(e.dxf.get(n)) for n in ("vtx0", "vtx1", "vtx2", "vtx3")])
    print(json.dumps(out))


if __name__ == "__main__":
    main(sys.argv[1])
