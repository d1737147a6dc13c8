"""Collects the frame names the game's data files ask for.

The level definitions use element names that begin with a digit, which strict XML
parsers refuse, so the data files are read with a small tolerant tag scanner."""
import json
import os
import re

_TAG = re.compile(r"<(/?)([A-Za-z0-9_:.-]+)((?:\s+[A-Za-z0-9_:.-]+\s*=\s*(?:\"[^\"]*\"|'[^']*'))*)\s*(/?)>")
_ATTR = re.compile(r"([A-Za-z0-9_:.-]+)\s*=\s*(?:\"([^\"]*)\"|'([^']*)')")


def _read(path):
    try:
        with open(path, encoding="utf-8") as f:
            return f.read()
    except OSError:
        return ""


def scan_tags(text):
    """Yields (depth, tag, attrs) for every opening tag, comments removed."""
    text = re.sub(r"<!--.*?-->", "", text, flags=re.S)
    depth = 0
    for m in _TAG.finditer(text):
        closing, name, attrs, selfclose = m.groups()
        if name.startswith("?"):
            continue
        if closing:
            depth -= 1
            continue
        yield depth, name, {k: (a if a else b) for k, a, b in _ATTR.findall(attrs)}
        if not selfclose:
            depth += 1


class FrameRequest:
    """One frame the game will ask for: where it came from tells how to draw it."""

    def __init__(self, name, kind, entry="", attr="", extra=None):
        self.name, self.kind, self.entry, self.attr = name, kind, entry, attr
        self.extra = extra or {}

    def __repr__(self):
        return "FrameRequest(%s, %s/%s/%s)" % (self.name, self.kind, self.entry, self.attr)


def tile_catalogue(resources):
    """Frames named by data/tile.xml (per type section) and data/leveltmx.xml."""
    out = {}
    section = None
    for depth, tag, attrs in scan_tags(_read(os.path.join(resources, "data/tile.xml"))):
        if depth == 1:
            section = tag
        elif depth == 2 and section:
            for k, v in attrs.items():
                # A frame named twice is drawn for its first use, except that the
                # diagonal gems' shared "gun" frame is drawn as the game shows it.
                if v.endswith(".png") and (v not in out or k == "gun"):
                    out[v] = FrameRequest(v, section, attrs.get("name", ""), k, attrs)
    for depth, tag, attrs in scan_tags(_read(os.path.join(resources, "data/leveltmx.xml"))):
        if depth == 1:
            for k, v in attrs.items():
                if v.endswith(".png") and v not in out:
                    out[v] = FrameRequest(v, attrs.get("type", ""), attrs.get("name", ""), k, attrs)
    return out


def item_images(resources):
    """Booster record images from data/items.json: key -> image frame name."""
    try:
        data = json.loads(_read(os.path.join(resources, "data/items.json")) or "[]")
    except ValueError:
        return {}
    out = {}
    if isinstance(data, list):
        for rec in data:
            if isinstance(rec, dict) and isinstance(rec.get("image"), str) and rec["image"]:
                out[str(rec.get("key", ""))] = rec["image"]
    return out


def referenced_pngs(resources):
    """Every "*.png" text quoted in layouts and level-map pages (their own formats)."""
    names = set()
    for sub in ("cos", "layermap"):
        root = os.path.join(resources, sub)
        for dirpath, _, files in os.walk(root):
            for fn in files:
                text = _read(os.path.join(dirpath, fn))
                names.update(re.findall(r"[\"']([^\"'<>]+?\.png)[\"']", text))
    return names


def sound_table(resources):
    """data/sound.json: key -> file path."""
    try:
        data = json.loads(_read(os.path.join(resources, "data/sound.json")) or "{}")
    except ValueError:
        return {}
    return {k: v for k, v in data.items() if isinstance(v, str)} if isinstance(data, dict) else {}


def config_size(resources, key, default):
    m = re.search(r"<%s>\s*([0-9.]+)\s*x\s*([0-9.]+)\s*</%s>" % (key, key),
                  _read(os.path.join(resources, "data/config.xml")))
    return (float(m.group(1)), float(m.group(2))) if m else default
