"""Packs drawn frames into one sheet PNG plus the plist that sprite-packing tools
export (format 2): per frame its rectangle in the texture, offset of the trimmed
centre from the source centre (y up), rotated flag, trimmed rectangle and source size.

Frames are trimmed to their opaque pixels; a trimmed frame taller than it is wide is
stored rotated 90 degrees clockwise (its rectangle keeps the upright width/height, as
the format says). Each stored frame is surrounded by one pixel copied from its edge so
that filtered drawing never reads a neighbour."""
import os
from .png import write_png

PAD = 1


class Frame:
    def __init__(self, name, canvas, trim=True, allow_rotate=True):
        self.name = name
        self.src_w, self.src_h = canvas.w, canvas.h
        data = canvas.to_rgba_bytes()
        x0, y0, x1, y1 = _opaque_bounds(data, canvas.w, canvas.h) if trim else (0, 0, canvas.w, canvas.h)
        if x1 <= x0 or y1 <= y0:  # fully transparent: keep one clear pixel
            x0, y0, x1, y1 = 0, 0, 1, 1
        self.tx, self.ty, self.tw, self.th = x0, y0, x1 - x0, y1 - y0
        self.pixels = _crop(data, canvas.w, x0, y0, self.tw, self.th)
        self.rotated = allow_rotate and self.th > self.tw
        self.x = self.y = 0

    def stored_size(self):
        return (self.th, self.tw) if self.rotated else (self.tw, self.th)

    def stored_pixels(self):
        if not self.rotated:
            return self.pixels
        # 90 degrees clockwise: stored (sx, sy) <- upright (sy, th - 1 - sx)
        w, h = self.tw, self.th
        out = bytearray(w * h * 4)
        sw = h
        for sy in range(w):
            for sx in range(sw):
                ux, uy = sy, h - 1 - sx
                si = (uy * w + ux) * 4
                di = (sy * sw + sx) * 4
                out[di:di + 4] = self.pixels[si:si + 4]
        return out


def _opaque_bounds(data, w, h):
    x0, y0, x1, y1 = w, h, 0, 0
    for y in range(h):
        row = y * w * 4
        for x in range(w):
            if data[row + x * 4 + 3] > 2:
                if x < x0:
                    x0 = x
                if x >= x1:
                    x1 = x + 1
                if y < y0:
                    y0 = y
                y1 = y + 1
    return x0, y0, x1, y1


def _crop(data, w, x0, y0, cw, ch):
    out = bytearray(cw * ch * 4)
    for y in range(ch):
        s = ((y0 + y) * w + x0) * 4
        out[y * cw * 4:(y + 1) * cw * 4] = data[s:s + cw * 4]
    return out


def _shelf_pack(frames, width):
    """Places frames on shelves (tallest first); returns the sheet height."""
    order = sorted(frames, key=lambda f: (-f.stored_size()[1], f.name))
    x = y = shelf_h = 0
    for f in order:
        w, h = f.stored_size()
        w += 2 * PAD
        h += 2 * PAD
        if x + w > width:
            x, y, shelf_h = 0, y + shelf_h, 0
        f.x, f.y = x + PAD, y + PAD
        x += w
        shelf_h = max(shelf_h, h)
    height = y + shelf_h
    p = 1
    while p < height:
        p *= 2
    return p


def write_sheet(resources, rel_base, frames, width=1024):
    """Writes <rel_base>.png and <rel_base>.plist below resources."""
    widest = max(f.stored_size()[0] + 2 * PAD for f in frames)
    while width < widest:
        width *= 2
    height = _shelf_pack(frames, width)
    sheet = bytearray(width * height * 4)
    for f in frames:
        sw, sh = f.stored_size()
        pix = f.stored_pixels()
        for yy in range(-PAD, sh + PAD):
            sy = min(max(yy, 0), sh - 1)
            for xx in range(-PAD, sw + PAD):
                sx = min(max(xx, 0), sw - 1)
                si = (sy * sw + sx) * 4
                di = ((f.y + yy) * width + f.x + xx) * 4
                sheet[di:di + 4] = pix[si:si + 4]
    png_path = os.path.join(resources, rel_base + ".png")
    os.makedirs(os.path.dirname(png_path), exist_ok=True)
    write_png(png_path, width, height, sheet)
    tex_name = os.path.basename(rel_base) + ".png"
    with open(os.path.join(resources, rel_base + ".plist"), "w") as out:
        out.write(_plist(frames, tex_name, width, height))
    return width, height


def _fmt(v):
    return ("%d" % v) if float(v).is_integer() else ("%g" % v)


def _plist(frames, tex_name, width, height):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
             '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
             '<plist version="1.0">', '<dict>', '  <key>frames</key>', '  <dict>']
    for f in sorted(frames, key=lambda fr: fr.name):
        ox = f.tx + f.tw / 2.0 - f.src_w / 2.0
        oy = f.src_h / 2.0 - (f.ty + f.th / 2.0)
        lines += ['    <key>%s</key>' % f.name, '    <dict>',
                  '      <key>frame</key>',
                  '      <string>{{%d,%d},{%d,%d}}</string>' % (f.x, f.y, f.tw, f.th),
                  '      <key>offset</key>',
                  '      <string>{%s,%s}</string>' % (_fmt(ox), _fmt(oy)),
                  '      <key>rotated</key>',
                  '      <%s/>' % ("true" if f.rotated else "false"),
                  '      <key>sourceColorRect</key>',
                  '      <string>{{%d,%d},{%d,%d}}</string>' % (f.tx, f.ty, f.tw, f.th),
                  '      <key>sourceSize</key>',
                  '      <string>{%d,%d}</string>' % (f.src_w, f.src_h),
                  '    </dict>']
    lines += ['  </dict>', '  <key>metadata</key>', '  <dict>',
              '    <key>format</key>', '    <integer>2</integer>',
              '    <key>realTextureFileName</key>', '    <string>%s</string>' % tex_name,
              '    <key>size</key>', '    <string>{%d,%d}</string>' % (width, height),
              '    <key>textureFileName</key>', '    <string>%s</string>' % tex_name,
              '  </dict>', '</dict>', '</plist>', '']
    return "\n".join(lines)
