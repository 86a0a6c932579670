#!/usr/bin/python3
"""Draws a DXF file into a PNG picture with ezdxf's drawing add-on (matplotlib backend),
layers in colours of their own on a dark background.
Usage: tools/dxf_picture.py DRAWING.dxf PICTURE.png"""
import logging
import sys

import ezdxf
import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
from ezdxf.addons.drawing import Frontend, RenderContext  # noqa: E402
from ezdxf.addons.drawing.matplotlib import MatplotlibBackend  # noqa: E402

COLOURS = {"ATTACH": 8, "RING": 9, "GUIDE": 4, "DIEOUTLINE": 7, "CBP": 7, "CBPSIGNAL": 5, "CBPPOWER": 1,
           "CBPGROUND": 3, "WBP": 2, "WIRES": 6, "TEXT": 7}


def main(src, dst):
    # The templates name no font file of this machine: the fallback font is fine.
    logging.getLogger("matplotlib.font_manager").setLevel(logging.ERROR)
    doc = ezdxf.readfile(src)
    for name, colour in COLOURS.items():
        if name not in doc.layers:
            doc.layers.add(name, color=colour)
    fig = plt.figure(figsize=(10, 10), dpi=160)
    ax = fig.add_axes([0, 0, 1, 1])
    ctx = RenderContext(doc)
    Frontend(ctx, MatplotlibBackend(ax)).draw_layout(doc.modelspace(), finalize=True)
    fig.savefig(dst, facecolor="#202020")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
