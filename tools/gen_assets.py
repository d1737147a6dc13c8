#!/usr/bin/env python3
"""Draws the game's art and synthesizes its sounds into Resources/.

  python3 tools/gen_assets.py [--resources DIR] [--only art|sounds]

Frame names come from Resources/data/tile.xml, data/leveltmx.xml, data/items.json and
the layouts under cos/ and layermap/, plus the board and UI names the game code uses.
Output (sprite sheets under sheets/, plain images, sounds) is committed with this tool;
see tools/README.md. Only the Python standard library is used."""
import argparse
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from assetgen import art_board, art_gems, art_objects, art_ui, catalogue, sounds  # noqa: E402
from assetgen.packer import Frame, write_sheet  # noqa: E402
from assetgen.png import write_png  # noqa: E402


def cell_size(resources):
    w, _ = catalogue.config_size(resources, "tilesize", (80.0, 80.0))
    return int(round(w)) or 80


def gem_and_object_frames(resources, size):
    gems, objects = [], []
    for name, req in sorted(catalogue.tile_catalogue(resources).items()):
        if req.kind == "gem":
            gems.append(Frame(name, art_gems.gem_frame(req, size)))
        else:
            objects.append(Frame(name, art_objects.object_frame(req, size)))
    gems.append(Frame("tileSelect.png", art_gems.tile_select(size)))
    return gems, objects


def board_frames(size):
    frames = [Frame("tile0.png", art_board.square(size, False), trim=False),
              Frame("tile1.png", art_board.square(size, True), trim=False),
              Frame("tile2_null.png", art_board.empty(size)),
              Frame("lineIn.png", art_board.chain_line(size)),
              Frame("black.png", art_board.black_dot(), trim=False)]
    for name, quads in sorted(art_board.BORDER_PIECES.items()):
        frames.append(Frame(name, art_board.border_piece(size, quads)))
    for code in sorted(art_board.DITCH_ARMS):
        frames.append(Frame("ditch_%d.png" % code, art_board.ditch(size, code)))
    for code in sorted(art_board.ARROW_DIRS):
        frames.append(Frame("hiii_%d.png" % code, art_board.belt_arrow(size, code)))
    return frames


def save_canvas(resources, rel, cv):
    path = os.path.join(resources, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    write_png(path, cv.w, cv.h, cv.to_rgba_bytes())


def make_art(resources):
    size = cell_size(resources)
    gems, objects = gem_and_object_frames(resources, size)
    write_sheet(resources, "sheets/gems", gems)
    write_sheet(resources, "sheets/objects", objects)
    write_sheet(resources, "sheets/board", board_frames(size))
    known = {f.name for f in gems + objects}
    ui = art_ui.ui_frames(resources, known)
    write_sheet(resources, "sheets/ui", [Frame(n, cv) for n, cv in ui])
    for rel, cv in art_ui.image_files(resources):
        save_canvas(resources, rel, cv)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--resources", default=os.path.join(here, "..", "Resources"))
    ap.add_argument("--only", choices=("art", "sounds"))
    args = ap.parse_args()
    res = os.path.abspath(args.resources)
    t0 = time.time()
    if args.only in (None, "art"):
        make_art(res)
    if args.only in (None, "sounds"):
        sounds.make_sounds(res)
    print("gen_assets: wrote %s in %.1f s" % (res, time.time() - t0))


if __name__ == "__main__":
    main()
