#!/usr/bin/env python3
"""Generates every sprite of the game as SVG into assets/Sprites/.

Only features the game's SVG rasteriser understands are used: basic shapes,
paths, linear/radial gradients (percent or userSpaceOnUse coordinates, since
bare bounding-box fractions are misread), strokes, opacity, transforms and
groups. No <use>, filters, masks, clips, patterns, text or CSS.

World sprites are sized at 100 px per world unit; UI sprites in pixels of the
720x1280 reference canvas.

usage: python3 tools/make_sprites.py [output_dir]
"""
import math
import os
import xml.etree.ElementTree as ET
import random
import sys

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Sprites")

MANIFEST = []


# ---------------------------------------------------------------- colours
def rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def hexc(t):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(v)))) for v in t)


def mix(a, b, t):
    a, b = rgb(a), rgb(b)
    return hexc([a[i] + (b[i] - a[i]) * t for i in range(3)])


def lighten(c, t):
    return mix(c, "#ffffff", t)


def darken(c, t):
    return mix(c, "#000000", t)


# Jewel palettes: highlight, light, base, dark, deep.
JEWELS = [
    ("sky", ["#d2f4ff", "#74d4ff", "#2ea6f2", "#1766c2", "#0c3478"]),
    ("green", ["#dcffc8", "#86ea6c", "#38c24c", "#168638", "#0a4a22"]),
    ("pink", ["#ffdaf2", "#ff92d8", "#ef4fb4", "#b4217c", "#680c48"]),
    ("red", ["#ffd6d2", "#ff7f78", "#ea3344", "#ac1428", "#600816"]),
    ("purple", ["#eedcff", "#c291ff", "#8c4ef0", "#5824b6", "#30106a"]),
    ("orange", ["#fff0c8", "#ffc662", "#ff901e", "#d0580a", "#7a3004"]),
]
GOLD = ["#fff4c2", "#ffd866", "#f6b42a", "#c07a10", "#6e3e04"]
STONE = ["#e2e2ec", "#a9a9bb", "#83839a", "#5c5c72", "#34344a"]
INK = "#1c0f44"          # outline ink for lettering and cartoon shapes
NAVY = ["#2c2278", "#211a5e", "#171247", "#0f0c33", "#080720"]


# ---------------------------------------------------------------- svg writer
def fmt(v):
    if isinstance(v, float):
        s = ("%.2f" % v).rstrip("0").rstrip(".")
        return "0" if s in ("-0", "") else s
    return str(v)


def attrs(kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        out.append('%s="%s"' % (k.rstrip("_").replace("_", "-"), fmt(v)))
    return " ".join(out)


def el(tag, **kw):
    return "<%s %s/>" % (tag, attrs(kw))


def rect(x, y, w, h, rx=0, **kw):
    return el("rect", x=x, y=y, width=w, height=h, rx=rx if rx else None,
              ry=rx if rx else None, **kw)


def circle(cx, cy, r, **kw):
    return el("circle", cx=cx, cy=cy, r=r, **kw)


def ellipse(cx, cy, rx, ry, **kw):
    return el("ellipse", cx=cx, cy=cy, rx=rx, ry=ry, **kw)


def path(d, **kw):
    return el("path", d=d, **kw)


def poly(pts, **kw):
    return el("polygon", points=" ".join("%s,%s" % (fmt(float(x)), fmt(float(y)))
                                         for x, y in pts), **kw)


def g(children, **kw):
    if isinstance(children, (list, tuple)):
        children = "".join(children)
    return "<g %s>%s</g>" % (attrs(kw), children)


ALLOWED_TAGS = {"svg", "defs", "g", "rect", "circle", "ellipse", "line", "polyline", "polygon", "path",
                "linearGradient", "radialGradient", "stop"}


def check_svg(name, text):
    """Refuse anything the game's rasteriser cannot draw."""
    root = ET.fromstring(text)
    ids = set()
    for node in root.iter():
        tag = node.tag.split("}")[-1]
        if tag not in ALLOWED_TAGS:
            raise ValueError("%s: element <%s> is not supported" % (name, tag))
        if "id" in node.attrib:
            ids.add(node.attrib["id"])
        for k, v in node.attrib.items():
            if v.startswith("url(#") and v[5:-1] not in ids:
                raise ValueError("%s: %s refers to undefined %s" % (name, k, v))
            if tag in ("linearGradient", "radialGradient") and k in ("x1", "y1", "x2", "y2", "cx", "cy", "r") \
                    and node.attrib.get("gradientUnits") != "userSpaceOnUse" and not v.endswith("%"):
                raise ValueError("%s: bounding-box gradient needs percent coordinates" % name)


class SVG:
    def __init__(self, name, w, h, kind, desc):
        self.name, self.w, self.h, self.kind, self.desc = name, w, h, kind, desc
        self.defs = []
        self.body = []
        self.n = 0

    def _stops(self, stops):
        s = []
        for st in stops:
            off, col = st[0], st[1]
            op = st[2] if len(st) > 2 else 1
            s.append('<stop offset="%s%%" stop-color="%s"%s/>' % (
                fmt(float(off * 100)), col,
                "" if op == 1 else ' stop-opacity="%s"' % fmt(float(op))))
        return "".join(s)

    def lin(self, stops, x1=0, y1=0, x2=0, y2=100, user=False, transform=None):
        """Linear gradient; coordinates in percent of the box, or user units."""
        self.n += 1
        gid = "l%d" % self.n
        if user:
            co = 'gradientUnits="userSpaceOnUse" x1="%s" y1="%s" x2="%s" y2="%s"' % tuple(
                fmt(float(v)) for v in (x1, y1, x2, y2))
        else:
            co = 'x1="%s%%" y1="%s%%" x2="%s%%" y2="%s%%"' % tuple(
                fmt(float(v)) for v in (x1, y1, x2, y2))
        tr = ' gradientTransform="%s"' % transform if transform else ""
        self.defs.append('<linearGradient id="%s" %s%s>%s</linearGradient>' % (
            gid, co, tr, self._stops(stops)))
        return "url(#%s)" % gid

    def rad(self, stops, cx=50, cy=50, r=50, user=False):
        self.n += 1
        gid = "r%d" % self.n
        if user:
            co = 'gradientUnits="userSpaceOnUse" cx="%s" cy="%s" r="%s"' % tuple(
                fmt(float(v)) for v in (cx, cy, r))
        else:
            co = 'cx="%s%%" cy="%s%%" r="%s%%"' % tuple(fmt(float(v)) for v in (cx, cy, r))
        self.defs.append('<radialGradient id="%s" %s>%s</radialGradient>' % (
            gid, co, self._stops(stops)))
        return "url(#%s)" % gid

    def add(self, *items):
        for it in items:
            if isinstance(it, (list, tuple)):
                self.body.extend(it)
            else:
                self.body.append(it)

    def text(self):
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" '
                'viewBox="0 0 %d %d">\n<defs>%s</defs>\n%s\n</svg>\n' % (
                    self.w, self.h, self.w, self.h, "\n".join(self.defs),
                    "\n".join(self.body)))

    def save(self):
        text = self.text()
        check_svg(self.name, text)
        with open(os.path.join(OUT, self.name + ".svg"), "w") as f:
            f.write(text)
        MANIFEST.append((self.name, self.w, self.h, self.kind, self.desc))


# ---------------------------------------------------------------- geometry
def star_pts(cx, cy, r_out, r_in, n, rot=-90):
    pts = []
    for k in range(2 * n):
        r = r_out if k % 2 == 0 else r_in
        a = math.radians(rot + 180.0 * k / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def sparkle_d(cx, cy, r, thin=0.22, rot=0):
    """Four-pointed sparkle with concave sides."""
    d = []
    for k in range(4):
        a = math.radians(rot + 90 * k - 90)
        b = math.radians(rot + 90 * k)
        px, py = cx + r * math.cos(a), cy + r * math.sin(a)
        qx, qy = cx + r * math.cos(b), cy + r * math.sin(b)
        ctl = r * thin
        m = math.radians(rot + 90 * k - 45)
        kx, ky = cx + ctl * math.cos(m), cy + ctl * math.sin(m)
        if k == 0:
            d.append("M%s %s" % (fmt(px), fmt(py)))
        d.append("Q%s %s %s %s" % (fmt(kx), fmt(ky), fmt(qx), fmt(qy)))
    return " ".join(d) + " Z"


def rounded_poly(x, y, w, h, r, seg=4):
    """Polygon approximating a rounded rectangle (for manual clipping)."""
    pts = []
    for cx, cy, a0 in ((x + w - r, y + r, -90), (x + w - r, y + h - r, 0),
                       (x + r, y + h - r, 90), (x + r, y + r, 180)):
        for s in range(seg + 1):
            a = math.radians(a0 + 90.0 * s / seg)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def clip_convex(subject, clip):
    """Sutherland-Hodgman clip of a polygon by a convex clockwise polygon."""
    def inside(p, a, b):
        return (b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0]) >= 0

    def inter(p, q, a, b):
        x1, y1, x2, y2 = p[0], p[1], q[0], q[1]
        x3, y3, x4, y4 = a[0], a[1], b[0], b[1]
        den = (x1 - x2) * (y3 - y4) - (y1 - y2) * (x3 - x4)
        if abs(den) < 1e-9:
            return q
        t = ((x1 - x3) * (y3 - y4) - (y1 - y3) * (x3 - x4)) / den
        return (x1 + t * (x2 - x1), y1 + t * (y2 - y1))

    out = subject
    for i in range(len(clip)):
        a, b = clip[i], clip[(i + 1) % len(clip)]
        inp, out = out, []
        if not inp:
            break
        s = inp[-1]
        for e in inp:
            if inside(e, a, b):
                if not inside(s, a, b):
                    out.append(inter(s, e, a, b))
                out.append(e)
            elif inside(s, a, b):
                out.append(inter(s, e, a, b))
            s = e
    return out


def band_poly(c, half, size):
    """Diagonal band x + y in [c - half, c + half] as a big quad."""
    big = size * 3
    return [(c - half + big, -big), (c + half + big, -big),
            (c + half - big, big), (c - half - big, big)]


# ---------------------------------------------------------------- pixel-free stroke font
# Glyphs are centre-line paths in a box 10 units tall (y down); width given.
FONT = {
    "A": (6.4, "M0 10 L3.2 0 L6.4 10 M1.3 6.4 L5.1 6.4"),
    "B": (5.6, "M0 4.8 L3.1 4.8 A2.6 2.6 0 0 1 3.1 10 L0 10 L0 0 L2.8 0 A2.4 2.4 0 0 1 2.8 4.8"),
    "C": (5.8, "M5.6 1.4 A3 3 0 0 0 0 3 L0 7 A3 3 0 0 0 5.6 8.6"),
    "D": (6, "M0 0 L0 10 L2.6 10 A3.4 3.4 0 0 0 6 6.6 L6 3.4 A3.4 3.4 0 0 0 2.6 0 Z"),
    "E": (5.2, "M5.2 0 L0 0 L0 10 L5.2 10 M0 5 L4.2 5"),
    "F": (5.2, "M5.2 0 L0 0 L0 10 M0 5 L4.2 5"),
    "G": (6, "M5.6 1.4 A3 3 0 0 0 0 3 L0 7 A3 3 0 0 0 6 7 L6 5.4 L3.4 5.4"),
    "H": (6, "M0 0 L0 10 M6 0 L6 10 M0 5 L6 5"),
    "I": (0, "M0 0 L0 10"),
    "J": (5, "M5 0 L5 7.4 A2.5 2.5 0 0 1 0 7.4"),
    "K": (5.8, "M0 0 L0 10 M5.8 0 L0 6.2 M2.1 4.1 L5.8 10"),
    "L": (5, "M0 0 L0 10 L5 10"),
    "M": (7.6, "M0 10 L0 0 L3.8 6 L7.6 0 L7.6 10"),
    "N": (6, "M0 10 L0 0 L6 10 L6 0"),
    "O": (6, "M0 3 A3 3 0 0 1 6 3 L6 7 A3 3 0 0 1 0 7 Z"),
    "P": (5.6, "M0 10 L0 0 L2.8 0 A2.6 2.6 0 0 1 2.8 5.2 L0 5.2"),
    "Q": (6.2, "M0 3 A3 3 0 0 1 6 3 L6 7 A3 3 0 0 1 0 7 Z M3.8 7.4 L6.2 10"),
    "R": (5.8, "M0 10 L0 0 L2.8 0 A2.6 2.6 0 0 1 2.8 5.2 L0 5.2 M2.8 5.2 L5.8 10"),
    "S": (5.6, "M5.3 1.3 Q4.4 0 2.8 0 Q0 0 0 2.5 Q0 5 2.8 5 Q5.6 5 5.6 7.5 Q5.6 10 2.8 10 Q1 10 0 8.6"),
    "T": (6, "M0 0 L6 0 M3 0 L3 10"),
    "U": (6, "M0 0 L0 7 A3 3 0 0 0 6 7 L6 0"),
    "V": (6.4, "M0 0 L3.2 10 L6.4 0"),
    "W": (8.6, "M0 0 L2.1 10 L4.3 2.8 L6.5 10 L8.6 0"),
    "X": (6, "M0 0 L6 10 M6 0 L0 10"),
    "Y": (6, "M0 0 L3 5 L6 0 M3 5 L3 10"),
    "Z": (5.6, "M0 0 L5.6 0 L0 10 L5.6 10"),
    "0": (5.6, "M0 2.8 A2.8 2.8 0 0 1 5.6 2.8 L5.6 7.2 A2.8 2.8 0 0 1 0 7.2 Z"),
    "1": (2.6, "M0 2.2 L2.6 0 L2.6 10"),
    "2": (5.6, "M0.2 2.4 Q0.6 0 2.8 0 Q5.6 0 5.6 2.8 Q5.6 4.6 3.6 6 L0 10 L5.6 10"),
    "3": (5.6, "M0.2 1 Q1 0 2.8 0 Q5.4 0 5.4 2.5 Q5.4 4.8 2.4 4.8 Q5.6 4.8 5.6 7.4 Q5.6 10 2.8 10 Q0.8 10 0 8.8"),
    "4": (6, "M4.4 10 L4.4 0 L0 6.8 L6 6.8"),
    "5": (5.6, "M5.4 0 L0.6 0 L0.2 4.6 Q1.4 3.8 2.8 3.8 Q5.6 3.8 5.6 6.9 Q5.6 10 2.8 10 Q0.8 10 0 8.8"),
    "6": (5.6, "M5 0.6 Q4.2 0 3 0 Q0 0 0 5 L0 7 Q0 10 2.8 10 Q5.6 10 5.6 7 Q5.6 4.2 2.8 4.2 Q1 4.2 0 5.6"),
    "7": (5.6, "M0 0 L5.6 0 L2 10"),
    "8": (5.6, "M2.8 0 A2.5 2.4 0 1 0 2.8 4.8 A2.5 2.4 0 1 0 2.8 0 Z M2.8 4.8 A2.8 2.6 0 1 0 2.8 10 A2.8 2.6 0 1 0 2.8 4.8 Z"),
    "9": (5.6, "M0.6 9.4 Q1.4 10 2.6 10 Q5.6 10 5.6 5 L5.6 3 Q5.6 0 2.8 0 Q0 0 0 3 Q0 5.8 2.8 5.8 Q4.6 5.8 5.6 4.4"),
    "+": (5, "M2.5 2.5 L2.5 7.5 M0 5 L5 5"),
    "!": (0, "M0 0 L0 6.2 M0 9.9 L0 10"),
    "?": (5, "M0 2.4 Q0.4 0 2.5 0 Q5 0 5 2.5 Q5 4.3 2.5 5.4 L2.5 6.6 M2.5 9.9 L2.5 10"),
    ":": (0, "M0 2.9 L0 3 M0 9.9 L0 10"),
    "-": (4, "M0 5 L4 5"),
}
SW = 2.5        # glyph stroke width in font units
GAP = 1.35      # space between glyph strokes
SPACE = 3.6


def layout_line(s):
    """[(x_offset, glyph_path)] and total width in font units (stroke included)."""
    x = SW / 2
    items = []
    for ch in s:
        if ch == " ":
            x += SPACE
            continue
        w, d = FONT[ch]
        items.append((x, d, w))
        x += w + SW + GAP
    return items, x - GAP - SW / 2


def lettering(svg, lines, box, fills, outline=INK, ow=1.3, line_gap=3.2,
              glow=None, max_scale=None, gloss=0.45, white_rim=False):
    """Draw block lettering centred in box=(x, y, w, h).

    fills: one colour pair (top, bottom) or a function index->(top, bottom) per
    letter. Layers: soft glow, drop shadow, outline, optional white rim,
    gradient fill, gloss line."""
    bx, by, bw, bh = box
    laid = [layout_line(l) for l in lines]
    tw = max(w for _, w in laid)
    th = len(lines) * 10 + (len(lines) - 1) * line_gap
    pad = SW / 2 + ow + (0.6 if white_rim else 0) + 0.8
    s = min(bw / (tw + 2 * pad), bh / (th + 2 * pad))
    if max_scale:
        s = min(s, max_scale)
    ox = bx + (bw - tw * s) / 2
    oy = by + (bh - th * s) / 2
    layers = {k: [] for k in ("glow", "shadow", "out", "rim", "fill", "gloss")}
    idx = 0
    for li, (items, w) in enumerate(laid):
        lx = (tw - w) / 2
        ly = li * (10 + line_gap)
        for x, d, gw in items:
            tr = "translate(%s %s)" % (fmt(float(lx + x)), fmt(float(ly)))
            common = dict(fill="none", stroke_linecap="round", stroke_linejoin="round")
            if glow:
                layers["glow"].append(path(d, transform=tr, stroke=glow,
                                           stroke_width=SW + 2 * ow + 2.6,
                                           stroke_opacity=0.28, **common))
            layers["shadow"].append(path(d, transform="translate(%s %s)" % (
                fmt(float(lx + x)), fmt(float(ly + 0.8))), stroke=outline,
                stroke_width=SW + 2 * ow, **common))
            layers["out"].append(path(d, transform=tr, stroke=outline,
                                      stroke_width=SW + 2 * ow, **common))
            if white_rim:
                layers["rim"].append(path(d, transform=tr, stroke="#ffffff",
                                          stroke_width=SW + 0.9, **common))
            top, bot = fills(idx) if callable(fills) else fills
            grad = svg.lin([(0, top), (0.45, mix(top, bot, 0.35)), (1, bot)],
                           0, -SW / 2, 0, 10 + SW / 2, user=True)
            layers["fill"].append(path(d, transform=tr, stroke=grad,
                                       stroke_width=SW, **common))
            if gloss:
                layers["gloss"].append(path(d, transform="translate(%s %s)" % (
                    fmt(float(lx + x)), fmt(float(ly - SW * 0.16))), stroke="#ffffff",
                    stroke_width=SW * 0.3, stroke_opacity=gloss, **common))
            idx += 1
    tr = "translate(%s %s) scale(%s)" % (fmt(float(ox)), fmt(float(oy)), fmt(float(s)))
    out = []
    if glow:
        out.append(g(layers["glow"]))
    out.append(g(layers["shadow"], opacity=0.55))
    out.append(g(layers["out"]))
    if white_rim:
        out.append(g(layers["rim"]))
    out.append(g(layers["fill"]))
    if gloss:
        out.append(g(layers["gloss"]))
    svg.add(g(out, transform=tr))


# ---------------------------------------------------------------- jewel building blocks
def bevel_tile(svg, x, y, size, pal, rim_r=None, table=0.25, gloss=True, sparkle=True):
    """A square-cut jewel occupying (x, y, size): rim, four bevel facets, table."""
    hi, li, ba, da, de = pal
    s = size
    rr = rim_r if rim_r is not None else s * 0.16
    out = [rect(x + s * 0.02, y + s * 0.06, s * 0.96, s * 0.96, rr,
                fill="#000000", opacity=0.28),
           rect(x, y, s, s, rr, fill=svg.lin([(0, mix(da, de, 0.3)), (1, de)]))]
    o = s * 0.065
    O = (x + o, y + o, x + s - o, y + s - o)
    t = s * table
    T = (x + t, y + t, x + s - t, y + s - t)
    tl, tr, br, bl = (O[0], O[1]), (O[2], O[1]), (O[2], O[3]), (O[0], O[3])
    itl, itr, ibr, ibl = (T[0], T[1]), (T[2], T[1]), (T[2], T[3]), (T[0], T[3])
    out.append(poly([tl, tr, itr, itl], fill=svg.lin([(0, hi), (1, li)])))
    out.append(poly([tl, itl, ibl, bl], fill=svg.lin([(0, li), (1, mix(li, ba, 0.6))], 0, 0, 100, 0)))
    out.append(poly([tr, br, ibr, itr], fill=svg.lin([(0, mix(ba, da, 0.55)), (1, da)], 0, 0, 100, 0)))
    out.append(poly([bl, ibl, ibr, br], fill=svg.lin([(0, da), (1, mix(da, de, 0.5))])))
    # table with its own inner glow
    out.append(rect(T[0], T[1], T[2] - T[0], T[3] - T[1],
                    fill=svg.lin([(0, lighten(li, 0.15)), (0.55, ba), (1, mix(ba, da, 0.4))], 0, 0, 100, 100)))
    cx, cy = (T[0] + T[2]) / 2, (T[1] + T[3]) / 2
    out.append(circle(cx - s * 0.05, cy - s * 0.05, (T[2] - T[0]) * 0.5,
                      fill=svg.rad([(0, hi, 0.55), (1, hi, 0)])))
    # crisp facet edges
    edge = dict(stroke=hi, stroke_width=max(0.8, s * 0.012), stroke_opacity=0.55, fill="none")
    out.append(path("M%s %s L%s %s M%s %s L%s %s" % tuple(fmt(float(v)) for v in (
        tl[0], tl[1], itl[0], itl[1], tr[0], tr[1], itr[0], itr[1])), **edge))
    out.append(path("M%s %s L%s %s M%s %s L%s %s" % tuple(fmt(float(v)) for v in (
        bl[0], bl[1], ibl[0], ibl[1], br[0], br[1], ibr[0], ibr[1])),
        stroke=de, stroke_width=max(0.8, s * 0.012), stroke_opacity=0.35, fill="none"))
    out.append(rect(T[0], T[1], T[2] - T[0], T[3] - T[1], fill="none", stroke=hi,
                    stroke_width=max(0.8, s * 0.014), stroke_opacity=0.5))
    # rim lighting: bright top edge, dark lower edge
    out.append(path("M%s %s L%s %s" % tuple(fmt(float(v)) for v in (
        O[0] + s * 0.06, O[1] + s * 0.012, O[2] - s * 0.06, O[1] + s * 0.012)),
        stroke="#ffffff", stroke_width=s * 0.025, stroke_opacity=0.7, stroke_linecap="round"))
    if gloss:
        gx0, gy0 = T[0] + s * 0.03, T[1] + s * 0.03
        gw = (T[2] - T[0])
        out.append(path("M%s %s L%s %s Q%s %s %s %s Z" % tuple(fmt(float(v)) for v in (
            gx0, gy0, gx0 + gw * 0.62, gy0, gx0 + gw * 0.12, gy0 + gw * 0.18, gx0, gy0 + gw * 0.62)),
            fill="#ffffff", opacity=0.42))
    if sparkle:
        out.append(path(sparkle_d(O[0] + s * 0.14, O[1] + s * 0.12, s * 0.11, 0.16),
                        fill="#ffffff", opacity=0.95))
    return out


def jewel_sprite(idx):
    name, pal = JEWELS[idx]
    svg = SVG("jewel_%d" % idx, 80, 80, "world", "%s square-cut jewel, one board cell" % name)
    svg.add(bevel_tile(svg, 1, 0, 78, pal))
    svg.save()


def bomb_shape(svg, cx, cy, r, spark=True, dark=("#5b587e", "#23213a", "#0b0a14")):
    """Round bomb; the body centre stays dark so a white count reads on it."""
    out = [ellipse(cx, cy + r * 0.95, r * 0.8, r * 0.16, fill="#000000", opacity=0.3)]
    out.append(circle(cx, cy, r, fill=svg.rad([(0, dark[0]), (0.55, dark[1]), (1, dark[2])], 36, 30, 78),
                      stroke="#07060e", stroke_width=r * 0.06))
    out.append(path("M%s %s A%s %s 0 0 0 %s %s" % tuple(fmt(float(v)) for v in (
        cx - r * 0.9, cy + r * 0.1, r * 0.9, r * 0.9, cx + r * 0.1, cy + r * 0.9)),
        stroke="#8f8ab8", stroke_width=r * 0.07, stroke_opacity=0.45, fill="none", stroke_linecap="round"))
    out.append(ellipse(cx - r * 0.4, cy - r * 0.44, r * 0.28, r * 0.16, fill="#ffffff", opacity=0.55,
                       transform="rotate(-35 %s %s)" % (fmt(cx - r * 0.4), fmt(cy - r * 0.44))))
    out.append(circle(cx - r * 0.62, cy - r * 0.1, r * 0.07, fill="#ffffff", opacity=0.45))
    # cap on the upper right rim, then the fuse out of it
    a = math.radians(-45)
    capx, capy = cx + r * 0.9 * math.cos(a), cy + r * 0.9 * math.sin(a)
    out.append(g([rect(-r * 0.24, -r * 0.2, r * 0.48, r * 0.36, r * 0.08,
                       fill=svg.lin([(0, "#d9d6ec"), (0.5, "#8a87a6"), (1, "#4d4a66")], 0, 0, 100, 0),
                       stroke="#1a1830", stroke_width=r * 0.06)],
                 transform="translate(%s %s) rotate(45)" % (fmt(capx), fmt(capy))))
    fx0, fy0 = capx + r * 0.1, capy - r * 0.1
    fx1, fy1 = capx + r * 0.42, capy - r * 0.42
    fd = "M%s %s Q%s %s %s %s" % tuple(fmt(float(v)) for v in (
        fx0, fy0, fx0 + r * 0.05, fy1 + r * 0.12, fx1, fy1))
    out.append(path(fd, stroke="#3a2410", stroke_width=r * 0.16, fill="none", stroke_linecap="round"))
    out.append(path(fd, stroke="#c8914e", stroke_width=r * 0.09, fill="none", stroke_linecap="round"))
    if spark:
        out.append(circle(fx1, fy1, r * 0.42, fill=svg.rad([(0, "#fff6b0", 0.9), (0.4, "#ffb020", 0.5), (1, "#ff6010", 0)])))
        out.append(poly(star_pts(fx1, fy1, r * 0.34, r * 0.12, 8, -90), fill="#ffd23a"))
        out.append(poly(star_pts(fx1, fy1, r * 0.18, r * 0.08, 6, -60), fill="#ffffff"))
    return out


def count_digits(svg, text, cx, cy, h):
    """White count lettering as the game shows it on bombs and clocks."""
    lettering(svg, [text], (cx - h * 1.5, cy - h / 2, h * 3, h), ("#ffffff", "#ffe08a"), outline=INK,
              ow=1.4, gloss=0)


def clock_face(svg, cx, cy, r, ring=GOLD, hands_time=(10, 2)):
    out = [circle(cx, cy + r * 0.06, r, fill="#000000", opacity=0.3),
           circle(cx, cy, r, fill=svg.lin([(0, ring[1]), (0.5, ring[2]), (1, ring[3])], 0, 0, 100, 100),
                  stroke=ring[4], stroke_width=r * 0.06),
           circle(cx, cy, r * 0.78, fill=svg.lin([(0, "#ffffff"), (1, "#dfe6ff")]),
                  stroke=ring[3], stroke_width=r * 0.05)]
    for k in range(12):
        a = math.radians(k * 30)
        r0 = r * (0.56 if k % 3 == 0 else 0.62)
        out.append(path("M%s %s L%s %s" % tuple(fmt(float(v)) for v in (
            cx + r0 * math.sin(a), cy - r0 * math.cos(a),
            cx + r * 0.7 * math.sin(a), cy - r * 0.7 * math.cos(a))),
            stroke="#3a3470", stroke_width=r * (0.09 if k % 3 == 0 else 0.05), stroke_linecap="round"))
    h, m = hands_time
    ah, am = math.radians(h * 30 + m * 0.5), math.radians(m * 6)
    out.append(path("M%s %s L%s %s" % tuple(fmt(float(v)) for v in (
        cx, cy, cx + r * 0.36 * math.sin(ah), cy - r * 0.36 * math.cos(ah))),
        stroke="#241e52", stroke_width=r * 0.12, stroke_linecap="round"))
    out.append(path("M%s %s L%s %s" % tuple(fmt(float(v)) for v in (
        cx, cy, cx + r * 0.55 * math.sin(am), cy - r * 0.55 * math.cos(am))),
        stroke="#e8304a", stroke_width=r * 0.08, stroke_linecap="round"))
    out.append(circle(cx, cy, r * 0.1, fill="#241e52"))
    out.append(path("M%s %s A%s %s 0 0 1 %s %s" % tuple(fmt(float(v)) for v in (
        cx - r * 0.62, cy - r * 0.3, r * 0.7, r * 0.7, cx - r * 0.1, cy - r * 0.68)),
        stroke="#ffffff", stroke_width=r * 0.08, stroke_opacity=0.8, fill="none", stroke_linecap="round"))
    return out


def rocket_shape(svg, cx, top, length, flame=False):
    """Rocket pointing up: nose at y=top, body length `length`."""
    L = length
    w = L * 0.34
    out = []
    by = top + L * 0.3        # nose/body joint
    ey = top + L * 0.82       # body end
    if flame:
        fy = ey + L * 0.06
        out.append(path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % tuple(fmt(float(v)) for v in (
            cx - w * 0.42, fy, cx - w * 0.5, fy + L * 0.42, cx, fy + L * 0.7,
            cx + w * 0.5, fy + L * 0.42, cx + w * 0.42, fy)),
            fill=svg.lin([(0, "#ffd24a"), (0.5, "#ff7a1a"), (1, "#ff3010", 0)])))
        out.append(path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % tuple(fmt(float(v)) for v in (
            cx - w * 0.24, fy, cx - w * 0.28, fy + L * 0.25, cx, fy + L * 0.42,
            cx + w * 0.28, fy + L * 0.25, cx + w * 0.24, fy)),
            fill=svg.lin([(0, "#ffffff"), (0.6, "#fff2a0"), (1, "#ffd24a", 0)])))
    # fins
    fin = svg.lin([(0, "#ff6a5a"), (1, "#b01a2a")], 0, 0, 100, 0)
    for sgn in (-1, 1):
        out.append(path("M%s %s Q%s %s %s %s L%s %s Q%s %s %s %s Z" % tuple(fmt(float(v)) for v in (
            cx + sgn * w * 0.42, top + L * 0.52, cx + sgn * w * 1.05, top + L * 0.62,
            cx + sgn * w * 0.98, top + L * 0.92, cx + sgn * w * 0.7, top + L * 0.84,
            cx + sgn * w * 0.5, top + L * 0.78, cx + sgn * w * 0.42, top + L * 0.8)),
            fill=fin, stroke=INK, stroke_width=L * 0.022, stroke_linejoin="round"))
    # nozzle
    out.append(rect(cx - w * 0.3, ey - L * 0.02, w * 0.6, L * 0.09, L * 0.02,
                    fill=svg.lin([(0, "#9a98b8"), (1, "#4a4866")], 0, 0, 100, 0), stroke=INK, stroke_width=L * 0.02))
    # body
    out.append(path("M%s %s Q%s %s %s %s Q%s %s %s %s L%s %s Q%s %s %s %s L%s %s Q%s %s %s %s Z" % tuple(
        fmt(float(v)) for v in (
            cx, top, cx + w * 0.55, top + L * 0.1, cx + w * 0.5, by,
            cx + w * 0.52, top + L * 0.55, cx + w * 0.42, ey,
            cx, ey + L * 0.02, cx - w * 0.42, ey,
            cx - w * 0.52, top + L * 0.55, cx - w * 0.5, by,
            cx - w * 0.55, top + L * 0.1, cx, top)),
        fill=svg.lin([(0, "#ffffff"), (0.55, "#e4e6f6"), (1, "#9ea3c8")], 0, 0, 100, 0),
        stroke=INK, stroke_width=L * 0.025, stroke_linejoin="round"))
    # red nose cone
    out.append(path("M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" % tuple(fmt(float(v)) for v in (
        cx, top, cx + w * 0.5, top + L * 0.08, cx + w * 0.48, top + L * 0.22,
        cx, top + L * 0.26, cx - w * 0.48, top + L * 0.22,
        cx - w * 0.5, top + L * 0.08, cx, top)),
        fill=svg.lin([(0, "#ff8070"), (1, "#c8182c")], 0, 0, 100, 0), stroke=INK, stroke_width=L * 0.02))
    # window
    wy = top + L * 0.44
    out.append(circle(cx, wy, w * 0.27, fill="#5a6aa0", stroke=INK, stroke_width=L * 0.022))
    out.append(circle(cx, wy, w * 0.2, fill=svg.rad([(0, "#bff0ff"), (1, "#2a8ad8")], 40, 35, 70)))
    out.append(circle(cx - w * 0.07, wy - w * 0.07, w * 0.06, fill="#ffffff"))
    # stripe and central fin
    out.append(path("M%s %s L%s %s" % tuple(fmt(float(v)) for v in (
        cx - w * 0.47, top + L * 0.66, cx + w * 0.47, top + L * 0.66)),
        stroke="#e8304a", stroke_width=L * 0.04))
    out.append(path("M%s %s L%s %s" % tuple(fmt(float(v)) for v in (
        cx - w * 0.26, top + L * 0.12, cx - w * 0.3, top + L * 0.6)),
        stroke="#ffffff", stroke_width=L * 0.025, stroke_opacity=0.8, stroke_linecap="round"))
    return out


# ---------------------------------------------------------------- world sprites
def make_cells():
    svg = SVG("cell_empty", 84, 84, "world", "empty board slot, dark inset")
    svg.add(rect(3, 3, 78, 78, 12, fill=svg.lin([(0, "#07061c"), (1, "#1a1650")]), opacity=0.75))
    svg.add(rect(3, 3, 78, 24, 12, fill=svg.lin([(0, "#000000", 0.45), (1, "#000000", 0)])))
    svg.add(rect(3.5, 3.5, 77, 77, 11.5, fill="none", stroke="#8c7cff", stroke_width=1.2, stroke_opacity=0.22))
    svg.add(path("M14 80 L70 80", stroke="#b4a8ff", stroke_width=1.4, stroke_opacity=0.3, stroke_linecap="round"))
    svg.save()

    svg = SVG("cell_empty_contrast", 84, 84, "world", "empty board slot, high contrast: black with a bright rim")
    svg.add(rect(3, 3, 78, 78, 10, fill="#000000", opacity=0.92))
    svg.add(rect(5, 5, 74, 74, 9, fill="none", stroke="#f4f0ff", stroke_width=4))
    svg.save()

    svg = SVG("board_bg", 700, 700, "world", "board background panel (8x8 and 10x10)")
    svg.add(rect(2, 10, 696, 688, 44, fill="#000000", opacity=0.3))
    svg.add(rect(4, 4, 692, 688, 42, fill="#5b46d8", opacity=0.18))
    svg.add(rect(8, 8, 684, 684, 38, fill=svg.lin([(0, "#241c66"), (1, "#120e3c")]), opacity=0.82,
                 stroke="#9d8cff", stroke_width=4, stroke_opacity=0.45))
    svg.add(rect(14, 14, 672, 672, 32, fill="none", stroke="#ffd36a", stroke_width=2, stroke_opacity=0.28))
    svg.add(path("M60 12 L640 12", stroke="#ffffff", stroke_width=3, stroke_opacity=0.22, stroke_linecap="round"))
    svg.save()


def make_items():
    svg = SVG("bomb", 80, 80, "world", "countdown bomb overlay on a cell")
    svg.add(bomb_shape(svg, 37, 45, 26))
    svg.save()

    svg = SVG("bomb_hot", 80, 80, "world", "countdown bomb in its last counts: red-hot body, big spark")
    svg.add(circle(37, 45, 34, fill=svg.rad([(0, "#ff5030", 0.55), (1, "#ff2010", 0)])))
    svg.add(bomb_shape(svg, 37, 45, 26, dark=("#c8506a", "#6a1424", "#2a060c")))
    svg.save()

    svg = SVG("rocket", 80, 80, "world", "rocket item on a cell, pointing up")
    svg.add(circle(40, 40, 36, fill=svg.rad([(0, "#ffe08a", 0.55), (1, "#ffb020", 0)])))
    svg.add(rocket_shape(svg, 40, 6, 66))
    svg.save()

    svg = SVG("rocket_fly", 60, 120, "world", "flying rocket with flame, pointing up")
    svg.add(circle(30, 96, 22, fill=svg.rad([(0, "#ffb040", 0.5), (1, "#ff5010", 0)])))
    svg.add(rocket_shape(svg, 30, 4, 70, flame=True))
    svg.save()

    svg = SVG("time_jewel", 80, 80, "world", "add-time jewel: teal jewel with a stopwatch dial; centre kept dark for the seconds count")
    svg.add(bevel_tile(svg, 1, 0, 78, TEAL, sparkle=False, gloss=False))
    svg.add(time_dial(svg, 40, 41, 25))
    svg.save()


TEAL = ["#e8fff8", "#6ff0d2", "#1fc0a8", "#0f8478", "#064a48"]


def time_dial(svg, cx, cy, r):
    out = [rect(cx - r * 0.2, cy - r * 1.22, r * 0.4, r * 0.3, r * 0.08, fill=GOLD[2], stroke=GOLD[4],
                stroke_width=r * 0.07),
           circle(cx, cy + r * 0.06, r, fill="#000000", opacity=0.3),
           circle(cx, cy, r, fill=svg.lin([(0, GOLD[1]), (0.5, GOLD[2]), (1, GOLD[3])], 0, 0, 100, 100),
                  stroke=GOLD[4], stroke_width=r * 0.07),
           circle(cx, cy, r * 0.78, fill=svg.rad([(0, "#1a5a66"), (1, "#0a2630")], 45, 40, 70),
                  stroke=GOLD[4], stroke_width=r * 0.05)]
    for k in range(12):
        a = math.radians(k * 30)
        r0 = r * (0.56 if k % 3 == 0 else 0.62)
        out.append(path("M%s %s L%s %s" % tuple(fmt(float(v)) for v in (
            cx + r0 * math.sin(a), cy - r0 * math.cos(a),
            cx + r * 0.7 * math.sin(a), cy - r * 0.7 * math.cos(a))),
            stroke="#9ff6e4", stroke_width=r * (0.08 if k % 3 == 0 else 0.05), stroke_linecap="round",
            stroke_opacity=0.8))
    out.append(path("M%s %s A%s %s 0 0 1 %s %s" % tuple(fmt(float(v)) for v in (
        cx - r * 0.62, cy - r * 0.3, r * 0.7, r * 0.7, cx - r * 0.1, cy - r * 0.68)),
        stroke="#ffffff", stroke_width=r * 0.07, stroke_opacity=0.5, fill="none", stroke_linecap="round"))
    return out


def make_bursts():
    rnd = random.Random(7)
    for idx, (name, pal) in enumerate(JEWELS):
        hi, li, ba, da, de = pal
        svg = SVG("burst_%d" % idx, 160, 160, "world", "%s sparkle burst when a cell clears" % name)
        c = 80
        svg.add(circle(c, c, 78, fill=svg.rad([(0, li, 0.75), (0.35, ba, 0.35), (1, ba, 0)])))
        svg.add(circle(c, c, 54, fill="none", stroke=li, stroke_width=3, stroke_opacity=0.55))
        for k in range(10):
            a = math.radians(k * 36 + 8)
            r0, r1 = 22, 70 if k % 2 == 0 else 56
            wdt = 5 if k % 2 == 0 else 3.5
            px, py = math.cos(a), math.sin(a)
            qx, qy = -py, px
            svg.add(poly([(c + px * r0 + qx * wdt, c + py * r0 + qy * wdt),
                          (c + px * r1, c + py * r1),
                          (c + px * r0 - qx * wdt, c + py * r0 - qy * wdt)],
                         fill=svg.lin([(0, hi), (1, li, 0)], user=True, x1=c + px * r0, y1=c + py * r0,
                                      x2=c + px * r1, y2=c + py * r1)))
        # facet shards flying out
        for k in range(7):
            a = math.radians(k * (360 / 7) + rnd.uniform(-12, 12))
            r = rnd.uniform(46, 64)
            x, y = c + r * math.cos(a), c + r * math.sin(a)
            sz = rnd.uniform(6, 10)
            rot = rnd.uniform(0, 90)
            svg.add(g([poly([(0, -sz), (sz * 0.7, 0), (0, sz), (-sz * 0.7, 0)],
                            fill=svg.lin([(0, hi), (0.5, ba), (1, da)], 0, 0, 100, 100), stroke=hi, stroke_width=1)],
                      transform="translate(%s %s) rotate(%s)" % (fmt(x), fmt(y), fmt(rot))))
        for k in range(6):
            a = math.radians(k * 60 + 30 + rnd.uniform(-10, 10))
            r = rnd.uniform(28, 70)
            svg.add(path(sparkle_d(c + r * math.cos(a), c + r * math.sin(a), rnd.uniform(5, 9), 0.2),
                         fill="#ffffff", opacity=0.9))
        svg.add(path(sparkle_d(c, c, 36, 0.16), fill=hi))
        svg.add(path(sparkle_d(c, c, 24, 0.14, rot=45), fill="#ffffff", opacity=0.85))
        svg.add(circle(c, c, 9, fill="#ffffff"))
        svg.save()

    svg = SVG("explosion", 240, 240, "world", "bomb explosion fireball")
    c = 120
    rnd = random.Random(3)
    for k in range(9):
        a = math.radians(k * 40 + rnd.uniform(-10, 10))
        r = rnd.uniform(80, 96)
        svg.add(circle(c + r * math.cos(a), c + r * math.sin(a), rnd.uniform(16, 24),
                       fill=svg.rad([(0, "#8a7a9a", 0.55), (1, "#4a3a5a", 0)])))
    pts = []
    for k in range(28):
        a = math.radians(k * 360 / 28)
        r = (112 if k % 2 == 0 else 70) * rnd.uniform(0.88, 1.0)
        pts.append((c + r * math.cos(a), c + r * math.sin(a)))
    svg.add(poly(pts, fill=svg.rad([(0, "#ffd040"), (0.6, "#ff6a10"), (1, "#d2200e")]), stroke_linejoin="round"))
    pts = []
    for k in range(20):
        a = math.radians(k * 18 + 9)
        r = (82 if k % 2 == 0 else 52) * rnd.uniform(0.85, 1.0)
        pts.append((c + r * math.cos(a), c + r * math.sin(a)))
    svg.add(poly(pts, fill=svg.rad([(0, "#ffffff"), (0.4, "#fff08a"), (1, "#ffa020")])))
    svg.add(circle(c, c, 44, fill=svg.rad([(0, "#ffffff"), (0.6, "#fffbe0", 0.9), (1, "#fff6b0", 0)])))
    for k in range(12):
        a = math.radians(k * 30 + rnd.uniform(0, 20))
        r = rnd.uniform(60, 108)
        svg.add(circle(c + r * math.cos(a), c + r * math.sin(a), rnd.uniform(2.5, 5), fill="#fff2a0"))
    svg.save()


def make_suggest_and_cracks():
    svg = SVG("suggest", 84, 84, "world", "hint marker: glowing cell outline")
    for wdt, op, col in ((12, 0.12, "#ffe27a"), (8, 0.22, "#ffe27a"), (4.5, 0.55, "#ffd04a"), (2, 1, "#ffffff")):
        svg.add(rect(8, 8, 68, 68, 13, fill="none", stroke=col, stroke_width=wdt, stroke_opacity=op))
    svg.add(rect(8, 8, 68, 68, 13, fill="#ffe27a", opacity=0.12))
    for x, y in ((8, 8), (76, 8), (76, 76), (8, 76)):
        svg.add(path(sparkle_d(x, y, 7, 0.2), fill="#ffffff"))
    svg.save()

    clip = rounded_poly(5, 5, 74, 74, 12)
    crack_paths = [
        [(42, 42), (34, 30), (37, 22), (28, 12)],
        [(42, 42), (54, 36), (60, 40), (72, 30)],
        [(42, 42), (46, 56), (40, 64), (44, 74)],
        [(42, 42), (30, 48), (22, 46), (12, 56)],
        [(34, 30), (24, 30)], [(54, 36), (56, 24)], [(46, 56), (58, 62)], [(30, 48), (28, 60)],
    ]
    for idx, (name, pal) in enumerate(JEWELS):
        hi, li, ba, da, de = pal
        for f in range(4):
            t = (f + 1) / 4.0
            svg = SVG("crack_%d_%d" % (idx, f), 84, 84, "world",
                      "line-clear preview marker, %s, frame %d of 4" % (name, f + 1))
            svg.add(rect(5, 5, 74, 74, 12, fill=svg.lin([(0, li), (1, da)], 0, 0, 100, 100),
                         opacity=0.3 + 0.25 * t))
            svg.add(rect(5, 5, 74, 74, 12, fill="none", stroke=hi, stroke_width=2 + 1.5 * t,
                         stroke_opacity=0.5 + 0.4 * t))
            # widening diagonal glint, cut to the tile by hand
            half = 4 + 14 * t
            band = clip_convex(band_poly(84 - 10 + 30 * (1 - t) - 30, half, 84), clip)
            if len(band) >= 3:
                svg.add(poly(band, fill="#ffffff", opacity=0.18 + 0.2 * t))
            core = clip_convex(band_poly(84 - 10 + 30 * (1 - t) - 30, half * 0.35, 84), clip)
            if len(core) >= 3:
                svg.add(poly(core, fill="#ffffff", opacity=0.25 + 0.25 * t))
            # cracks: more segments appear each frame
            nseg = 1 + f
            for k, cp in enumerate(crack_paths):
                if k >= 4 and f < 2:
                    continue
                pts = cp[:min(len(cp), nseg + 1)] if k < 4 else cp
                if len(pts) < 2:
                    continue
                d = "M" + " L".join("%s %s" % (fmt(float(x)), fmt(float(y))) for x, y in pts)
                svg.add(path(d, stroke=de, stroke_width=3.2, stroke_opacity=0.5, fill="none",
                             stroke_linecap="round", stroke_linejoin="round"))
                svg.add(path(d, stroke="#ffffff", stroke_width=1.6, fill="none",
                             stroke_linecap="round", stroke_linejoin="round"))
            svg.add(path(sparkle_d(42, 42, 8 + 10 * t, 0.18), fill="#ffffff", opacity=0.9))
            svg.save()


def stone_block(svg, emblem=None):
    out = bevel_tile(svg, 3, 2, 78, STONE, sparkle=False, gloss=False)
    rnd = random.Random(11)
    for k in range(16):
        x, y = rnd.uniform(10, 74), rnd.uniform(10, 74)
        out.append(circle(x, y, rnd.uniform(0.8, 2.0), fill=rnd.choice(["#55556a", "#c8c8d8"]), opacity=0.5))
    if emblem is None:
        out.append(path("M24 22 L32 34 L29 42 L38 52", stroke="#4a4a5e", stroke_width=2, fill="none",
                        stroke_linecap="round", stroke_linejoin="round", opacity=0.7))
        out.append(path("M24.6 23.4 L32.6 35.4 L29.6 43.4 L38.6 53.4", stroke="#d6d6e4", stroke_width=1,
                        fill="none", stroke_linecap="round", opacity=0.5))
    return out


def engraved(shape_fn):
    """Emblem cut into stone: light lower edge, dark body."""
    return [g(shape_fn("#e4e4ee"), transform="translate(0 1.6)", opacity=0.7),
            g(shape_fn("#3c3c50"))]


def make_end_blocks():
    svg = SVG("end_block", 84, 84, "world", "grey stone block shown at game over")
    svg.add(stone_block(svg))
    svg.save()

    def bomb_em(c):
        return [circle(40, 46, 16, fill=c),
                rect(44, 25, 10, 8, 2, fill=c, transform="rotate(40 49 29)"),
                path("M52 25 Q56 18 62 17", stroke=c, stroke_width=3, fill="none", stroke_linecap="round"),
                poly(star_pts(63, 16, 6, 2.4, 5), fill=c)]

    svg = SVG("end_block_bomb", 84, 84, "world", "stone block with bomb emblem (bomb board game over)")
    svg.add(stone_block(svg, True))
    svg.add(engraved(bomb_em))
    svg.save()

    def clock_em(c):
        return [circle(42, 42, 19, fill="none", stroke=c, stroke_width=5),
                path("M42 31 L42 42 L50 47", stroke=c, stroke_width=4.5, fill="none",
                     stroke_linecap="round", stroke_linejoin="round"),
                rect(37, 17, 10, 5, 2, fill=c)]

    svg = SVG("end_block_time", 84, 84, "world", "stone block with clock emblem (clock board game over)")
    svg.add(stone_block(svg, True))
    svg.add(engraved(clock_em))
    svg.save()


def make_captions():
    warm = ("#fff6a8", "#ff9a1e")
    svg = SVG("caption_no_moves", 640, 240, "world", "end caption NO MORE MOVES")
    lettering(svg, ["NO MORE", "MOVES"], (0, 0, 640, 240), ("#bff0ff", "#3a8cff"),
              outline="#160a3c", ow=1.2, glow="#6ab8ff", white_rim=True)
    svg.save()
    svg = SVG("caption_time_up", 640, 240, "world", "end caption TIME IS UP")
    lettering(svg, ["TIME", "IS UP"], (0, 0, 640, 240), warm, outline="#3a0c10", ow=1.2,
              glow="#ffb040", white_rim=True)
    svg.save()
    svg = SVG("caption_bomb", 640, 240, "world", "end caption BOOM!")
    svg.add(poly(star_pts(320, 120, 118, 72, 14, -90), fill=svg.rad([(0, "#ffe070", 0.6), (1, "#ff5a10", 0.15)])))
    lettering(svg, ["BOOM!"], (40, 20, 560, 200), ("#fff39a", "#ff3a1e"), outline="#3a0810", ow=1.3,
              glow="#ff7a20", white_rim=True)
    svg.save()

    praise = [
        ("praise_2", "GOOD", ("#dcffb0", "#28c04a"), "#0a3a1c", "#7aff8a"),
        ("praise_3", "GREAT", ("#c8f6ff", "#2e8cff"), "#0c1a50", "#6ac8ff"),
        ("praise_4", "AMAZING", ("#ffd8f4", "#e8309a"), "#3c0830", "#ff7ad0"),
    ]
    for name, word, fills, ink, glow in praise:
        svg = SVG(name, 500, 140, "world", "praise caption %s" % word)
        lettering(svg, [word], (0, 0, 500, 140), fills, outline=ink, ow=1.2, glow=glow, white_rim=True)
        svg.save()
    rainbow = [JEWELS[i][1] for i in (3, 5, 1, 0, 4, 2)]
    svg = SVG("praise_5", 500, 140, "world", "praise caption EXCELLENT, rainbow letters")
    lettering(svg, ["EXCELLENT"], (0, 0, 500, 140), lambda i: (lighten(rainbow[i % 6][1], 0.3), rainbow[i % 6][3]),
              outline="#1c0a3a", ow=1.2, glow="#ffe070", white_rim=True)
    svg.add(path(sparkle_d(22, 26, 14, 0.18), fill="#ffffff"))
    svg.add(path(sparkle_d(478, 112, 12, 0.18), fill="#fff4a0"))
    svg.save()

    svg = SVG("title", 600, 180, "ui", "menu title MIRROWEN, jewel letters")
    order = [3, 5, 1, 0, 4, 2, 5, 1]
    lettering(svg, ["MIRROWEN"], (0, 0, 600, 180),
              lambda i: (lighten(JEWELS[order[i]][1][1], 0.35), JEWELS[order[i]][1][3]),
              outline="#14082e", ow=1.25, glow="#ffd866", white_rim=True, gloss=0.6)
    svg.add(path(sparkle_d(30, 40, 16, 0.16), fill="#ffffff"))
    svg.add(path(sparkle_d(572, 138, 12, 0.16), fill="#ffffff"))
    svg.add(path(sparkle_d(300, 14, 9, 0.16), fill="#fff2a0"))
    svg.save()


def make_fx_misc():
    svg = SVG("light_streak", 200, 900, "world", "light sweep band (rotated by the game), white fading out")
    svg.add(poly([(40, 0), (160, 0), (160, 900), (40, 900)],
                 fill=svg.lin([(0, "#ffffff", 0), (0.5, "#ffffff", 0.42), (1, "#ffffff", 0)], 0, 0, 100, 0)))
    svg.add(poly([(82, 0), (118, 0), (118, 900), (82, 900)],
                 fill=svg.lin([(0, "#ffffff", 0), (0.5, "#ffffff", 0.7), (1, "#ffffff", 0)], 0, 0, 100, 0)))
    svg.add(rect(0, 0, 200, 900, fill=svg.lin([(0, "#ffffff", 0), (0.5, "#ffffff", 0.08), (1, "#ffffff", 0)], 0, 0, 100, 0)))
    svg.save()

    # guiding hand: union of rounded shapes, outlined by a stroke pass underneath
    svg = SVG("hand", 120, 140, "ui", "guiding hand pointer, finger tip at top-left (28,10)")
    parts = [
        ("rect", (18, 4, 22, 64, 11)),          # index finger
        ("rect", (34, 46, 20, 36, 10)),          # middle finger (folded)
        ("rect", (50, 52, 20, 34, 10)),          # ring finger
        ("rect", (66, 60, 18, 30, 9)),           # little finger
        ("rect", (18, 56, 66, 62, 22)),          # palm
        ("ell", (16, 84, 14, 22, -30)),          # thumb
    ]

    def shapes(**kw):
        out = []
        for kind, p in parts:
            if kind == "rect":
                out.append(rect(*p, **kw))
            else:
                cx, cy, rx, ry, rot = p
                out.append(ellipse(cx, cy, rx, ry, transform="rotate(%s %s %s)" % (rot, cx, cy), **kw))
        return out

    body = g(shapes(), transform="translate(10 6)")
    svg.add(g(shapes(fill="#000000", opacity=0.25), transform="translate(14 12)"))
    svg.add(g(shapes(fill=INK, stroke=INK, stroke_width=8), transform="translate(10 6)"))
    svg.add(g(shapes(fill=svg.lin([(0, "#ffffff"), (0.6, "#f6f2ff"), (1, "#c9bff0")], 10, 0, 90, 120, user=True)),
              transform="translate(10 6)"))
    # finger creases and knuckles
    svg.add(g([path("M44 52 L44 62", stroke="#b0a6d8", stroke_width=2.5, stroke_linecap="round"),
               path("M60 58 L60 68", stroke="#b0a6d8", stroke_width=2.5, stroke_linecap="round"),
               path("M76 66 L76 74", stroke="#b0a6d8", stroke_width=2.5, stroke_linecap="round"),
               path("M26 18 L26 44", stroke="#ffffff", stroke_width=4, stroke_linecap="round", opacity=0.9),
               rect(20, 108, 62, 16, 6, fill="#5a8cff", stroke=INK, stroke_width=3.5),
               rect(26, 111, 50, 4, 2, fill="#ffffff", opacity=0.5)],
              transform="translate(10 6)"))
    del body
    svg.save()


def shoulder(cx, cy, r, arm):
    """Where creature_arm starts: the arm sprite is centred here."""
    return cx + arm * r * 0.82, cy + r * 0.05


def creature_arm(cx, cy, r, pal, arm):
    hi, li, ba, da, de = pal
    out = []
    ax, ay = cx + arm * r * 0.92, cy + r * 0.05
    out.append(path("M%s %s Q%s %s %s %s" % tuple(fmt(float(v)) for v in (
        ax - arm * r * 0.1, ay, ax + arm * r * 0.25, ay - r * 0.1, ax + arm * r * 0.32, ay - r * 0.5)),
        stroke=INK, stroke_width=r * 0.24, fill="none", stroke_linecap="round"))
    out.append(path("M%s %s Q%s %s %s %s" % tuple(fmt(float(v)) for v in (
        ax - arm * r * 0.1, ay, ax + arm * r * 0.25, ay - r * 0.1, ax + arm * r * 0.32, ay - r * 0.5)),
        stroke=li, stroke_width=r * 0.13, fill="none", stroke_linecap="round"))
    out.append(circle(ax + arm * r * 0.33, ay - r * 0.56, r * 0.13, fill=li, stroke=INK, stroke_width=r * 0.05))
    return out


def gem_creature(svg, cx, cy, r, pal, shape="round", face=True, arm=None, with_arm=True):
    """Cute faceted gem character: body, facets, face."""
    hi, li, ba, da, de = pal
    out = [ellipse(cx, cy + r * 1.02, r * 0.8, r * 0.14, fill="#000000", opacity=0.3)]
    if arm and with_arm:
        out.extend(creature_arm(cx, cy, r, pal, arm))
    # feet
    for sgn in (-1, 1):
        out.append(ellipse(cx + sgn * r * 0.42, cy + r * 0.92, r * 0.22, r * 0.14, fill=da, stroke=INK,
                           stroke_width=r * 0.05))
    if shape == "round":
        out.append(circle(cx, cy, r, fill=svg.rad([(0, li), (0.6, ba), (1, da)], 40, 35, 70),
                          stroke=INK, stroke_width=r * 0.06))
        # brilliant-cut facets: inner octagon table and kite facets
        n = 8
        inner = [(cx + r * 0.52 * math.cos(math.radians(22.5 + 45 * k)),
                  cy - r * 0.08 + r * 0.5 * math.sin(math.radians(22.5 + 45 * k))) for k in range(n)]
        outer = [(cx + r * 0.96 * math.cos(math.radians(45 * k)), cy + r * 0.96 * math.sin(math.radians(45 * k)))
                 for k in range(n)]
        for k in range(n):
            a, b = inner[k], inner[(k + 1) % n]
            o = outer[(k + 1) % n]
            shade = [hi, li, ba, da][[2, 3, 3, 2, 1, 0, 0, 1][k]]
            out.append(poly([a, o, b], fill=shade, opacity=0.45))
        out.append(poly(inner, fill=svg.lin([(0, lighten(li, 0.3)), (1, ba)], 0, 0, 100, 100), opacity=0.9,
                        stroke=hi, stroke_width=r * 0.025, stroke_opacity=0.7))
        out.append(path("M%s %s A%s %s 0 0 1 %s %s" % tuple(fmt(float(v)) for v in (
            cx - r * 0.78, cy - r * 0.3, r * 0.85, r * 0.85, cx - r * 0.2, cy - r * 0.82)),
            stroke="#ffffff", stroke_width=r * 0.09, stroke_opacity=0.75, fill="none", stroke_linecap="round"))
        fy = cy + r * 0.05
    else:  # cut diamond: crown on top, pavilion below
        top = cy - r * 0.75
        girdle = cy - r * 0.2
        bot = cy + r * 0.95
        w1, w2 = r * 0.55, r * 1.0
        body = [(cx - w1, top), (cx + w1, top), (cx + w2, girdle), (cx, bot), (cx - w2, girdle)]
        out.append(poly(body, fill=ba, stroke=INK, stroke_width=r * 0.07, stroke_linejoin="round"))
        out.append(poly([(cx - w1, top), (cx + w1, top), (cx + w1 * 0.6, girdle), (cx - w1 * 0.6, girdle)],
                        fill=svg.lin([(0, hi), (1, li)])))
        out.append(poly([(cx - w1, top), (cx - w1 * 0.6, girdle), (cx - w2, girdle)], fill=li))
        out.append(poly([(cx + w1, top), (cx + w2, girdle), (cx + w1 * 0.6, girdle)], fill=mix(ba, da, 0.4)))
        out.append(poly([(cx - w2, girdle), (cx - w1 * 0.6, girdle), (cx, bot)], fill=mix(li, ba, 0.5)))
        out.append(poly([(cx - w1 * 0.6, girdle), (cx + w1 * 0.6, girdle), (cx, bot)],
                        fill=svg.lin([(0, ba), (1, da)])))
        out.append(poly([(cx + w1 * 0.6, girdle), (cx + w2, girdle), (cx, bot)], fill=da))
        out.append(poly(body, fill="none", stroke=INK, stroke_width=r * 0.07, stroke_linejoin="round"))
        out.append(path("M%s %s L%s %s" % tuple(fmt(float(v)) for v in (
            cx - w1 * 0.7, top + r * 0.08, cx + w1 * 0.3, top + r * 0.08)),
            stroke="#ffffff", stroke_width=r * 0.07, stroke_linecap="round", stroke_opacity=0.85))
        fy = cy + r * 0.02
    if face:
        ex = r * 0.3
        for sgn in (-1, 1):
            out.append(ellipse(cx + sgn * ex, fy, r * 0.15, r * 0.19, fill=INK))
            out.append(circle(cx + sgn * ex - r * 0.045, fy - r * 0.07, r * 0.06, fill="#ffffff"))
            out.append(circle(cx + sgn * ex + r * 0.05, fy + r * 0.06, r * 0.025, fill="#ffffff"))
            out.append(ellipse(cx + sgn * r * 0.55, fy + r * 0.22, r * 0.12, r * 0.07, fill="#ff6a9a", opacity=0.6))
        out.append(path("M%s %s Q%s %s %s %s" % tuple(fmt(float(v)) for v in (
            cx - r * 0.14, fy + r * 0.25, cx, fy + r * 0.42, cx + r * 0.14, fy + r * 0.25)),
            stroke=INK, stroke_width=r * 0.065, fill="none", stroke_linecap="round"))
    return out


def make_creatures():
    decos = (("deco_left", "blue diamond creature waving", JEWELS[0][1], "diamond", 88, 58, 1,
              (32, 34, "#ffffff"), (150, 150, "#d2f4ff")),
             ("deco_right", "pink round gem creature waving", JEWELS[2][1], "round", 92, 56, -1,
              (150, 34, "#ffffff"), (30, 150, "#ffdaf2")))
    for name, desc, pal, shape, cx, r, arm, sp1, sp2 in decos:
        for part in ("", "_body", "_arm"):
            if part == "_arm":
                sx, sy = shoulder(cx, 92, r, arm)
                svg = SVG(name + part, 100, 100, "world",
                          "%s arm alone, centred on its shoulder; place it at (%+.3f, %+.3f) units from the %s centre"
                          % (name, (sx - 90) / 100.0, (90 - sy) / 100.0, name))
                svg.add(g(creature_arm(cx, 92, r, pal, arm), transform="translate(%s %s)" % (fmt(50 - sx), fmt(50 - sy))))
                svg.save()
                continue
            svg = SVG(name + part, 180, 180, "world",
                      "board ornament: " + desc + (" (body without the arm)" if part else ""))
            svg.add(circle(90, 92, 84, fill=svg.rad([(0, pal[1], 0.35), (1, pal[1], 0)])))
            svg.add(gem_creature(svg, cx, 92, r, pal, shape=shape, arm=arm, with_arm=not part))
            svg.add(path(sparkle_d(sp1[0], sp1[1], 12, 0.18), fill=sp1[2]))
            svg.add(path(sparkle_d(sp2[0], sp2[1], 8, 0.18), fill=sp2[2]))
            svg.save()

    svg = SVG("mascot", 300, 300, "ui", "menu mascot: friendly round purple gem with crown")
    svg.add(circle(150, 156, 146, fill=svg.rad([(0, "#c291ff", 0.45), (1, "#c291ff", 0)])))
    svg.add(gem_creature(svg, 150, 162, 100, JEWELS[4][1], shape="round", arm=1))
    crown = [(104, 74), (114, 34), (132, 58), (150, 22), (168, 58), (186, 34), (196, 74)]
    svg.add(poly(crown, fill=svg.lin([(0, GOLD[0]), (0.5, GOLD[1]), (1, GOLD[3])]), stroke=INK,
                 stroke_width=5, stroke_linejoin="round"))
    for x, y, c in ((114, 34, JEWELS[3][1][1]), (150, 22, JEWELS[0][1][1]), (186, 34, JEWELS[1][1][1])):
        svg.add(circle(x, y, 7, fill=c, stroke=INK, stroke_width=3))
    svg.add(rect(104, 66, 92, 14, 5, fill=GOLD[2], stroke=INK, stroke_width=4))
    svg.add(path(sparkle_d(46, 70, 16, 0.16), fill="#ffffff"))
    svg.add(path(sparkle_d(262, 230, 12, 0.16), fill="#fff2a0"))
    svg.save()


def make_background():
    svg = SVG("background", 720, 1280, "ui", "full-screen backdrop: indigo gradient with bokeh")
    svg.add(rect(0, 0, 720, 1280, fill=svg.lin([(0, "#33208a"), (0.45, "#1d1660"), (1, "#0b0a2a")])))
    svg.add(circle(120, 180, 420, fill=svg.rad([(0, "#8a3cc8", 0.35), (1, "#8a3cc8", 0)])))
    svg.add(circle(660, 760, 460, fill=svg.rad([(0, "#2a6ad8", 0.28), (1, "#2a6ad8", 0)])))
    svg.add(circle(200, 1200, 380, fill=svg.rad([(0, "#c83c9a", 0.2), (1, "#c83c9a", 0)])))
    rnd = random.Random(5)
    cols = ["#8fd8ff", "#c291ff", "#ff92d8", "#ffd866", "#86ea6c"]
    for k in range(34):
        x, y = rnd.uniform(0, 720), rnd.uniform(0, 1280)
        r = rnd.choice([6, 10, 14, 22, 30, 44, 60]) * rnd.uniform(0.8, 1.2)
        c = rnd.choice(cols)
        op = rnd.uniform(0.06, 0.16) * (1.3 if r < 20 else 1.0)
        svg.add(circle(x, y, r, fill=svg.rad([(0, c, op * 0.6), (0.8, c, op), (1, c, op * 0.3)])))
    for k in range(40):
        x, y = rnd.uniform(0, 720), rnd.uniform(0, 1280)
        svg.add(circle(x, y, rnd.uniform(1, 2.4), fill="#ffffff", opacity=rnd.uniform(0.2, 0.6)))
    for k in range(6):
        x, y = rnd.uniform(40, 680), rnd.uniform(40, 1240)
        svg.add(path(sparkle_d(x, y, rnd.uniform(6, 11), 0.18), fill="#ffffff", opacity=0.5))
    svg.save()


# ---------------------------------------------------------------- UI
BUTTONS = {
    "green": ["#e0ffc0", "#7ee85a", "#36b83c", "#1b7a2a", "#0c4418"],
    "blue": ["#d6f2ff", "#6ac6ff", "#2a86e8", "#1750b0", "#0a2a68"],
    "orange": ["#fff0c0", "#ffc452", "#ff8c1a", "#c8520a", "#6e2a04"],
    "red": ["#ffd8d4", "#ff7a72", "#e83040", "#a8142a", "#5c0814"],
    "violet": ["#ece0ff", "#b48aff", "#7a4ae8", "#4c24b0", "#28106a"],
}


def glossy_rect(svg, x, y, w, h, r, pal, depth=None):
    hi, li, ba, da, de = pal
    d = depth if depth is not None else h * 0.09
    return [rect(x, y + d * 1.6, w, h - d, r, fill="#000000", opacity=0.3),
            rect(x, y + d, w, h - d, r, fill=de),
            rect(x, y, w, h - d, r, fill=svg.lin([(0, li), (0.55, ba), (1, da)]),
                 stroke=de, stroke_width=max(2, h * 0.03)),
            rect(x + w * 0.04, y + h * 0.07, w * 0.92, (h - d) * 0.42, r * 0.8,
                 fill=svg.lin([(0, "#ffffff", 0.6), (1, "#ffffff", 0.08)])),
            rect(x + 1.5, y + 1.5, w - 3, h - d - 3, r - 1.5, fill="none", stroke=hi,
                 stroke_width=max(1.5, h * 0.02), stroke_opacity=0.45)]


def make_panels():
    svg = SVG("panel", 600, 700, "ui", "dialog panel with header band")
    svg.add(rect(6, 18, 588, 676, 44, fill="#000000", opacity=0.35))
    svg.add(rect(4, 4, 592, 682, 44, fill=svg.lin([(0, "#3e2f96"), (1, "#221a5e")]),
                 stroke="#0c0830", stroke_width=5))
    svg.add(rect(10, 10, 580, 670, 38, fill="none", stroke="#a290ff", stroke_width=3, stroke_opacity=0.6))
    svg.add(rect(30, 140, 540, 510, 28, fill="#100c38", opacity=0.55))
    svg.add(rect(30, 140, 540, 16, 8, fill="#000000", opacity=0.18))
    # header band in warm gold
    svg.add(path("M14 118 L14 52 Q14 14 52 14 L548 14 Q586 14 586 52 L586 118 Q300 132 14 118 Z",
                 fill=svg.lin([(0, GOLD[0]), (0.35, GOLD[1]), (1, GOLD[3])]), stroke=GOLD[4], stroke_width=3))
    svg.add(path("M40 34 L560 34", stroke="#ffffff", stroke_width=8, stroke_opacity=0.45, stroke_linecap="round"))
    for x in (46, 554):
        svg.add(circle(x, 72, 10, fill=svg.rad([(0, "#ffffff"), (0.5, JEWELS[0][1][1]), (1, JEWELS[0][1][3])]),
                       stroke=GOLD[4], stroke_width=2.5))
    svg.save()

    for color in ("green", "blue", "orange", "red"):
        svg = SVG("button_" + color, 360, 110, "ui", "%s glossy button" % color)
        svg.add(glossy_rect(svg, 3, 3, 354, 104, 44, BUTTONS[color]))
        svg.save()

    svg = SVG("button_round", 120, 120, "ui", "round violet glossy button")
    pal = BUTTONS["violet"]
    svg.add(circle(60, 66, 54, fill="#000000", opacity=0.3))
    svg.add(circle(60, 63, 54, fill=pal[4]))
    svg.add(circle(60, 57, 54, fill=svg.lin([(0, pal[1]), (0.55, pal[2]), (1, pal[3])]),
                   stroke=pal[4], stroke_width=3))
    svg.add(ellipse(60, 34, 38, 20, fill=svg.lin([(0, "#ffffff", 0.6), (1, "#ffffff", 0.06)])))
    svg.add(circle(60, 57, 51, fill="none", stroke=pal[0], stroke_width=2, stroke_opacity=0.45))
    svg.save()

    # White, so that the focus mark's colour tints it whole; sliced, it rounds like the buttons.
    svg = SVG("focus_ring", 120, 120, "ui", "keyboard focus ring around a button")
    svg.add(rect(5, 5, 110, 110, 52, fill="none", stroke="#ffffff", stroke_width=9))
    svg.save()

    svg = SVG("tab_on", 220, 90, "ui", "leaderboard tab, selected")
    svg.add(path("M4 90 L4 30 Q4 6 28 6 L192 6 Q216 6 216 30 L216 90 Z", fill=svg.lin([(0, GOLD[1]), (1, GOLD[2])]),
                 stroke=GOLD[4], stroke_width=3))
    svg.add(path("M24 18 L196 18", stroke="#ffffff", stroke_width=6, stroke_opacity=0.5, stroke_linecap="round"))
    svg.save()
    svg = SVG("tab_off", 220, 90, "ui", "leaderboard tab, not selected")
    svg.add(path("M8 90 L8 36 Q8 14 30 14 L190 14 Q212 14 212 36 L212 90 Z", fill=svg.lin([(0, "#4a3a9a"), (1, "#2a2068")]),
                 stroke="#120c3a", stroke_width=3))
    svg.add(path("M28 26 L192 26", stroke="#ffffff", stroke_width=4, stroke_opacity=0.18, stroke_linecap="round"))
    svg.save()

    for name, pal in (("gold", GOLD), ("silver", ["#ffffff", "#e4e8f4", "#b4bccf", "#7a8298", "#3e4458"]),
                      ("bronze", ["#ffe2c4", "#f0a872", "#c87434", "#8a4618", "#4a220a"])):
        svg = SVG("medal_" + name, 80, 80, "ui", "%s medal for the top ranks" % name)
        svg.add(poly([(22, 2), (36, 2), (46, 34), (32, 34)], fill="#e8304a", stroke="#6a0a1a", stroke_width=2))
        svg.add(poly([(58, 2), (44, 2), (34, 34), (48, 34)], fill="#2a86e8", stroke="#0a2a68", stroke_width=2))
        svg.add(circle(40, 50, 25, fill="#000000", opacity=0.3))
        svg.add(circle(40, 48, 25, fill=svg.lin([(0, pal[1]), (0.5, pal[2]), (1, pal[3])], 0, 0, 100, 100),
                       stroke=pal[4], stroke_width=2.5))
        svg.add(circle(40, 48, 18, fill="none", stroke=pal[0], stroke_width=2, stroke_opacity=0.7))
        svg.add(poly(star_pts(40, 49, 12, 5.2, 5), fill=pal[0], stroke=pal[3], stroke_width=1.2))
        svg.add(path("M25 38 A18 18 0 0 1 38 28", stroke="#ffffff", stroke_width=3, stroke_opacity=0.8, fill="none",
                     stroke_linecap="round"))
        svg.save()

    svg = SVG("shade", 8, 8, "ui", "black square, stretched as a screen dimmer")
    svg.add(rect(0, 0, 8, 8, fill="#000000"))
    svg.save()

    svg = SVG("bar_bg", 720, 160, "ui", "in-game top bar background")
    svg.add(path("M0 0 L720 0 L720 124 Q720 156 688 156 L32 156 Q0 156 0 124 Z", fill="#000000", opacity=0.3,
                 transform="translate(0 4)"))
    svg.add(path("M0 0 L720 0 L720 120 Q720 150 690 150 L30 150 Q0 150 0 120 Z",
                 fill=svg.lin([(0, "#3a2c90"), (1, "#1e1760")]), stroke="#0c0830", stroke_width=3))
    svg.add(path("M6 130 Q10 144 32 144 L688 144 Q710 144 714 130", stroke=GOLD[1], stroke_width=3,
                 stroke_opacity=0.8, fill="none"))
    svg.add(rect(0, 0, 720, 60, fill=svg.lin([(0, "#ffffff", 0.12), (1, "#ffffff", 0)])))
    svg.save()

    svg = SVG("progress_bg", 400, 30, "ui", "progress bar trough")
    svg.add(rect(1, 1, 398, 28, 14, fill="#0c0a2c", stroke="#8c7cff", stroke_width=2, stroke_opacity=0.5))
    svg.add(rect(4, 4, 392, 8, 4, fill="#000000", opacity=0.35))
    svg.save()
    svg = SVG("progress_fill", 400, 30, "ui", "progress bar fill")
    svg.add(rect(2, 2, 396, 26, 13, fill=svg.lin([(0, "#fff2a0"), (0.5, "#ffc23a"), (1, "#e8801a")]),
                 stroke="#7a3a04", stroke_width=1.5))
    svg.add(rect(10, 5, 380, 7, 3.5, fill="#ffffff", opacity=0.55))
    svg.save()


# icons: each returns element list drawn in colour c
def ic_speaker(c):
    return [path("M14 32 L26 32 L40 18 L40 62 L26 48 L14 48 Z", fill=c, stroke=c, stroke_width=4,
                 stroke_linejoin="round")]


def ic_sound(c):
    w = dict(stroke=c, stroke_width=5.5, fill="none", stroke_linecap="round")
    return ic_speaker(c) + [path("M50 30 Q56 40 50 50", **w), path("M58 22 Q70 40 58 58", **w)]


def ic_sound_off(c):
    w = dict(stroke=c, stroke_width=6, stroke_linecap="round")
    return ic_speaker(c) + [path("M50 30 L66 50 M66 30 L50 50", **w)]


def ic_note(c):
    return [ellipse(26, 58, 10, 7.5, fill=c, transform="rotate(-20 26 58)"),
            ellipse(56, 52, 10, 7.5, fill=c, transform="rotate(-20 56 52)"),
            path("M34 56 L34 20 L64 14 L64 50", stroke=c, stroke_width=5, fill="none", stroke_linejoin="round"),
            path("M34 22 L64 16 L64 26 L34 32 Z", fill=c, stroke=c, stroke_width=3, stroke_linejoin="round")]


def ic_music(c):
    return ic_note(c)


def ic_music_off(c):
    return ic_note(c) + [path("M14 14 L68 68", stroke=c, stroke_width=6.5, stroke_linecap="round")]


def ic_home(c):
    return [path("M10 40 L40 14 L70 40", stroke=c, stroke_width=7, fill="none", stroke_linecap="round",
                 stroke_linejoin="round"),
            path("M20 38 L20 66 L34 66 L34 50 L46 50 L46 66 L60 66 L60 38 L40 21 Z", fill=c, stroke=c,
                 stroke_width=3, stroke_linejoin="round"),
            rect(52, 16, 8, 14, 1.5, fill=c)]


def ic_restart(c):
    cx, cy, r = 40, 42, 23
    a0, a1 = math.radians(-30), math.radians(-100)
    x0, y0 = cx + r * math.cos(a0), cy + r * math.sin(a0)
    x1, y1 = cx + r * math.cos(a1), cy + r * math.sin(a1)
    tx, ty = -math.sin(a1), math.cos(a1)          # travel direction at the arrow
    nx, ny = math.cos(a1), math.sin(a1)
    head = [(x1 + tx * 12, y1 + ty * 12), (x1 - tx * 2 + nx * 11, y1 - ty * 2 + ny * 11),
            (x1 - tx * 2 - nx * 11, y1 - ty * 2 - ny * 11)]
    return [path("M%s %s A%s %s 0 1 1 %s %s" % tuple(fmt(float(v)) for v in (x0, y0, r, r, x1, y1)),
                 stroke=c, stroke_width=7, fill="none", stroke_linecap="round"),
            poly(head, fill=c, stroke=c, stroke_width=3, stroke_linejoin="round")]


def ic_leaderboard(c):
    return [rect(10, 40, 18, 28, 3, fill=c), rect(31, 26, 18, 42, 3, fill=c), rect(52, 48, 18, 20, 3, fill=c),
            poly(star_pts(40, 13, 8, 3.4, 5), fill=c)]


def ic_rate(c):
    return [poly(star_pts(40, 42, 30, 13, 5), fill=c, stroke=c, stroke_width=5, stroke_linejoin="round")]


def ic_share(c):
    return [path("M24 40 L56 22 M24 40 L56 58", stroke=c, stroke_width=5.5),
            circle(22, 40, 9.5, fill=c), circle(57, 20, 9.5, fill=c), circle(57, 60, 9.5, fill=c)]


def ic_settings(c):
    pts = []
    n = 8
    for k in range(n * 4):
        a = math.radians(k * 360 / (n * 4) - 90 + 360 / (n * 8))
        r = 30 if (k % 4) in (1, 2) else 22
        pts.append((40 + r * math.cos(a), 40 + r * math.sin(a)))
    d = "M" + " L".join("%s %s" % (fmt(float(x)), fmt(float(y))) for x, y in pts) + " Z"
    d += " M49 40 A9 9 0 1 0 31 40 A9 9 0 1 0 49 40 Z"
    return [path(d, fill=c, fill_rule="evenodd", stroke=c, stroke_width=2, stroke_linejoin="round")]


def ic_close(c):
    return [path("M20 20 L60 60 M60 20 L20 60", stroke=c, stroke_width=10, stroke_linecap="round")]


def ic_play(c):
    return [poly([(26, 16), (64, 40), (26, 64)], fill=c, stroke=c, stroke_width=8, stroke_linejoin="round")]


def ic_policy(c):
    return [path("M40 10 L64 18 L64 38 Q64 60 40 72 Q16 60 16 38 L16 18 Z", stroke=c, stroke_width=5.5,
                 fill="none", stroke_linejoin="round"),
            path("M28 40 L37 50 L53 30", stroke=c, stroke_width=6, fill="none", stroke_linecap="round",
                 stroke_linejoin="round")]


def ic_exit(c):
    return [path("M40 14 L18 14 L18 66 L40 66", stroke=c, stroke_width=6, fill="none", stroke_linecap="round",
                 stroke_linejoin="round"),
            path("M32 40 L62 40", stroke=c, stroke_width=6.5, stroke_linecap="round"),
            poly([(58, 28), (70, 40), (58, 52)], fill=c, stroke=c, stroke_width=4, stroke_linejoin="round")]


def ic_pause(c):
    return [rect(22, 16, 13, 48, 4, fill=c), rect(45, 16, 13, 48, 4, fill=c)]


def ic_save(c):
    return [path("M40 12 L40 46", stroke=c, stroke_width=8, stroke_linecap="round"),
            poly([(25, 36), (40, 52), (55, 36)], fill=c, stroke=c, stroke_width=5, stroke_linejoin="round"),
            path("M14 50 L14 66 L66 66 L66 50", stroke=c, stroke_width=7, fill="none", stroke_linecap="round",
                 stroke_linejoin="round")]


def ic_replay(c):
    return [rect(10, 18, 60, 44, 7, fill="none", stroke=c, stroke_width=6),
            poly([(33, 29), (51, 40), (33, 51)], fill=c, stroke=c, stroke_width=4, stroke_linejoin="round")]


def ic_options(c):
    # Three sliders, each knob at another place.
    out = []
    for y, knob in ((20, 54), (40, 28), (60, 46)):
        out.append(path(f"M14 {y} L66 {y}", stroke=c, stroke_width=5, stroke_linecap="round"))
        out.append(circle(knob, y, 8, fill=c))
    return out


ICONS = {
    "icon_sound": (ic_sound, "speaker (sound on)"),
    "icon_sound_off": (ic_sound_off, "speaker with cross (sound off)"),
    "icon_music": (ic_music, "music note (music on)"),
    "icon_music_off": (ic_music_off, "music note struck through (music off)"),
    "icon_home": (ic_home, "house"),
    "icon_restart": (ic_restart, "circular arrow"),
    "icon_leaderboard": (ic_leaderboard, "podium with star"),
    "icon_rate": (ic_rate, "star"),
    "icon_share": (ic_share, "share nodes"),
    "icon_settings": (ic_settings, "gear"),
    "icon_close": (ic_close, "cross"),
    "icon_options": (ic_options, "three sliders (options)"),
    "icon_play": (ic_play, "play triangle"),
    "icon_policy": (ic_policy, "shield with tick (privacy policy)"),
    "icon_exit": (ic_exit, "door with arrow out"),
    "icon_pause": (ic_pause, "two bars (pause)"),
    "icon_save": (ic_save, "arrow down into a tray (save)"),
    "icon_replay": (ic_replay, "play triangle in a screen (watch a replay)"),
}


def make_icons():
    for name, (fn, desc) in ICONS.items():
        svg = SVG(name, 80, 80, "ui", "white glyph: " + desc)
        svg.add(g(fn("#1a0e40"), transform="translate(0 3)", opacity=0.35))
        svg.add(g(fn("#ffffff")))
        svg.save()


def mini_board(svg, x, y, size, n, fill_seed, fill_ratio=0.38):
    out = [rect(x, y, size, size, size * 0.07, fill="#120e3c", opacity=0.9, stroke="#9d8cff",
                stroke_width=2, stroke_opacity=0.5)]
    pad = size * 0.05
    cs = (size - 2 * pad) / n
    rnd = random.Random(fill_seed)
    for i in range(n):
        for j in range(n):
            cx, cy = x + pad + j * cs, y + pad + i * cs
            if rnd.random() < fill_ratio and i > 1:
                pal = JEWELS[rnd.randrange(6)][1]
                out.append(rect(cx + cs * 0.06, cy + cs * 0.06, cs * 0.88, cs * 0.88, cs * 0.18,
                                fill=pal[2], stroke=pal[4], stroke_width=max(0.8, cs * 0.06)))
                out.append(rect(cx + cs * 0.2, cy + cs * 0.16, cs * 0.6, cs * 0.22, cs * 0.1,
                                fill=pal[0], opacity=0.7))
            else:
                out.append(rect(cx + cs * 0.08, cy + cs * 0.08, cs * 0.84, cs * 0.84, cs * 0.16,
                                fill="#2a2470", opacity=0.8))
    return out


def make_type_tiles():
    tiles = [("type_8", 8, "blue", None, "classic 8x8 board"), ("type_10", 10, "violet", None, "classic 10x10 board"),
            ("type_9", 8, "green", "clock", "8x8 board against the clock"),
            ("type_11", 8, "orange", "bomb", "8x8 board with bombs")]
    for name, n, color, badge, desc in tiles:
        svg = SVG(name, 300, 300, "ui", "game type tile: " + desc)
        pal = BUTTONS[color]
        svg.add(glossy_rect(svg, 6, 6, 288, 288, 44, pal, depth=14))
        svg.add(mini_board(svg, 48, 34, 204, n, sum(map(ord, name))))
        if badge == "clock":
            svg.add(clock_face(svg, 224, 216, 48))
        elif badge == "bomb":
            svg.add(bomb_shape(svg, 222, 222, 44))
        svg.save()


def make_tips():
    # tip_bomb: finish the bomb's line before its count reaches zero
    svg = SVG("tip_bomb", 500, 300, "ui", "tip picture: clear the bomb's line before its count runs out")
    svg.add(rect(4, 4, 492, 292, 30, fill="#120e3c", opacity=0.9, stroke="#9d8cff", stroke_width=3, stroke_opacity=0.5))
    cs, gap = 58, 6
    x0, y0 = 48, 92
    row = [0, 1, 3, None, 5, "bomb"]
    for k, cidx in enumerate(row):
        x = x0 + k * (cs + gap)
        if cidx is None:
            svg.add(rect(x + 2, y0 + 2, cs - 4, cs - 4, 10, fill="#2a2470", stroke="#9d8cff", stroke_width=1.5,
                         stroke_opacity=0.4))
            continue
        svg.add(g(bevel_tile(svg, 0, 0, cs, JEWELS[4 if cidx == "bomb" else cidx][1]),
                  transform="translate(%s %s)" % (x, y0)))
        if cidx == "bomb":
            svg.add(bomb_shape(svg, x + cs / 2 - 1, y0 + cs / 2 + 2, 22, spark=True))
            count_digits(svg, "3", x + cs / 2 - 1, y0 + cs / 2 + 3, 22)
    px = x0 + 3 * (cs + gap)
    svg.add(g(bevel_tile(svg, 0, 0, cs, JEWELS[1][1]), transform="translate(%s %s)" % (px, 14)))
    svg.add(poly([(px + cs / 2 - 9, 76), (px + cs / 2 + 9, 76), (px + cs / 2, 86)], fill="#ffffff",
                 stroke="#ffffff", stroke_width=3, stroke_linejoin="round"))
    svg.add(rect(x0 - 10, y0 - 10, 6 * (cs + gap) + 14, cs + 20, 18, fill="none", stroke="#ffe27a", stroke_width=4,
                 stroke_opacity=0.9, stroke_dasharray="16 9"))
    # 3 -> 2 -> 1 -> boom
    cy = 232
    for k, n in enumerate(("3", "2", "1")):
        x = 70 + k * 104
        svg.add(bomb_shape(svg, x, cy, 26, spark=(k == 2)))
        count_digits(svg, n, x, cy + 1, 24)
        svg.add(path("M%s %s L%s %s" % (x + 38, cy, x + 62, cy), stroke="#ffffff", stroke_width=5,
                     stroke_linecap="round", stroke_opacity=0.8))
        svg.add(poly([(x + 60, cy - 9), (x + 71, cy), (x + 60, cy + 9)], fill="#ffffff", opacity=0.8))
    svg.add(g(poly(star_pts(0, 0, 40, 22, 12), fill=svg.rad([(0, "#ffffff"), (0.35, "#ffe070"), (1, "#ff5a10")]),
                   stroke="#fff0a0", stroke_width=2), transform="translate(%s %s)" % (70 + 3 * 104 + 6, cy)))
    svg.save()

    svg = SVG("tip_time", 500, 300, "ui", "tip picture: clear the add-time jewel's line to gain seconds")
    svg.add(rect(4, 4, 492, 292, 30, fill="#120e3c", opacity=0.9, stroke="#9d8cff", stroke_width=3, stroke_opacity=0.5))
    for k, cidx in enumerate([2, 4, None, 0, 3]):
        x = 28 + k * 62
        if cidx is None:
            svg.add(g(bevel_tile(svg, 0, 0, 58, TEAL, sparkle=False, gloss=False), transform="translate(%s 122)" % x))
            svg.add(time_dial(svg, x + 29, 152, 18))
            count_digits(svg, "7", x + 29, 153, 18)
            continue
        svg.add(g(bevel_tile(svg, 0, 0, 58, JEWELS[cidx][1]), transform="translate(%s 122)" % x))
    svg.add(rect(18, 112, 5 * 62 + 16, 78, 18, fill="none", stroke="#ffe27a", stroke_width=4,
                 stroke_opacity=0.9, stroke_dasharray="16 9"))
    svg.add(path("M352 151 L388 151", stroke="#ffffff", stroke_width=8, stroke_linecap="round"))
    svg.add(poly([(386, 135), (404, 151), (386, 167)], fill="#ffffff", stroke="#ffffff", stroke_width=4,
                 stroke_linejoin="round"))
    svg.add(clock_face(svg, 450, 132, 36))
    lettering(svg, ["+7"], (404, 176, 92, 60), ("#dcffb0", "#28c04a"), outline="#0a3a1c", ow=1.2)
    svg.add(path(sparkle_d(117, 108, 14, 0.18), fill="#ffffff"))
    svg.add(path(sparkle_d(490 - 20, 90, 10, 0.18), fill="#fff2a0"))
    svg.save()

    for name, lines, desc in (("tip_text_bomb", ["CLEAR THE BOMB", "BEFORE IT BLOWS UP!"], "bomb tip"),
                              ("tip_text_time", ["CLEAR CLOCK JEWELS", "TO GET MORE TIME!"], "clock tip")):
        svg = SVG(name, 500, 130, "ui", "lettering for the %s" % desc)
        lettering(svg, lines, (0, 0, 500, 130), ("#ffffff", "#ffd866"), outline=INK, ow=1.1, gloss=0.3)
        svg.save()

    for name, stops, edge, desc in (
            ("time_bar", ("#d2fff2", "#3ee6c0", "#0f8478"), "#064a48", ""),
            ("time_bar_low", ("#ffe0c8", "#ff5a36", "#a8160e"), "#5a0a06", ", the last ten seconds")):
        svg = SVG(name, 252, 32, "world",
                  "clock bar fill%s (drawn at 2.52 x 0.32 units, width shows the seconds left)" % desc)
        svg.add(rect(1, 1, 250, 30, 15, fill=svg.lin([(0, stops[0]), (0.45, stops[1]), (1, stops[2])]),
                     stroke=edge, stroke_width=2))
        svg.add(rect(8, 5, 236, 7, 3.5, fill="#ffffff", opacity=0.55))
        svg.save()


def make_extras():
    svg = SVG("rocket_trail", 40, 220, "world", "rocket flight trail, fades downwards (sits under rocket_fly)")
    svg.add(poly([(8, 0), (32, 0), (24, 220), (16, 220)],
                 fill=svg.lin([(0, "#fff2a0", 0.9), (0.3, "#ffb040", 0.55), (1, "#ff6020", 0)])))
    svg.add(poly([(15, 0), (25, 0), (21, 150), (19, 150)],
                 fill=svg.lin([(0, "#ffffff", 0.95), (1, "#ffffff", 0)])))
    svg.save()

    svg = SVG("clock_frame", 360, 70, "world",
              "clock frame for the timed board: dial on the left, trough for time_bar (252x32) centred at x=218")
    svg.add(rect(4, 8, 352, 58, 29, fill="#000000", opacity=0.3))
    svg.add(rect(4, 4, 352, 58, 29, fill=svg.lin([(0, "#3a2c90"), (1, "#1e1760")]), stroke="#0c0830", stroke_width=3))
    svg.add(rect(88, 17, 260, 40, 20, fill="#0c0a2c", stroke="#8c7cff", stroke_width=2, stroke_opacity=0.5))
    svg.add(time_dial(svg, 38, 36, 24))
    svg.save()

    svg = SVG("boom_layer", 720, 1280, "world", "extra scenery for the bomb board: warm glow at the edges, fuse sparks")
    svg.add(rect(0, 0, 720, 180, fill=svg.lin([(0, "#ff5a1e", 0.35), (1, "#ff5a1e", 0)])))
    svg.add(rect(0, 1100, 720, 180, fill=svg.lin([(0, "#ff3a1e", 0), (1, "#ff3a1e", 0.35)])))
    svg.add(rect(0, 0, 90, 1280, fill=svg.lin([(0, "#ff7a1e", 0.25), (1, "#ff7a1e", 0)], 0, 0, 100, 0)))
    svg.add(rect(630, 0, 90, 1280, fill=svg.lin([(0, "#ff7a1e", 0), (1, "#ff7a1e", 0.25)], 0, 0, 100, 0)))
    rnd = random.Random(9)
    for k in range(14):
        x = rnd.choice([rnd.uniform(10, 80), rnd.uniform(640, 710)])
        y = rnd.uniform(60, 1220)
        svg.add(path(sparkle_d(x, y, rnd.uniform(5, 10), 0.2), fill=rnd.choice(["#ffe070", "#ffb040", "#ffffff"]),
                     opacity=rnd.uniform(0.4, 0.8)))
    svg.add(g(bomb_shape(svg, 0, 0, 26), transform="translate(58 1200) rotate(-15)", opacity=0.85))
    svg.add(g(bomb_shape(svg, 0, 0, 20), transform="translate(670 1215) rotate(10)", opacity=0.85))
    svg.save()

    svg = SVG("star", 64, 64, "ui", "gold star for score effects and rating")
    svg.add(poly(star_pts(32, 34, 28, 12, 5), fill="#000000", opacity=0.25))
    svg.add(poly(star_pts(32, 32, 28, 12, 5), fill=svg.lin([(0, GOLD[0]), (0.5, GOLD[1]), (1, GOLD[3])]),
                 stroke=GOLD[4], stroke_width=2.5, stroke_linejoin="round"))
    svg.add(poly(star_pts(30, 28, 12, 5, 5), fill="#ffffff", opacity=0.45))
    svg.save()

    for name, top, bot, line, desc in (("row_bg", "#2e2476", "#221a5e", "#8c7cff", "leaderboard row"),
                                       ("row_bg_me", "#5a3cb8", "#3e2a92", "#ffd866", "leaderboard row of the player")):
        svg = SVG(name, 600, 90, "ui", desc + " background")
        svg.add(rect(4, 8, 592, 78, 22, fill="#000000", opacity=0.25))
        svg.add(rect(4, 4, 592, 78, 22, fill=svg.lin([(0, top), (1, bot)]), stroke=line, stroke_width=2.5,
                     stroke_opacity=0.6))
        svg.add(path("M26 12 L574 12", stroke="#ffffff", stroke_width=3, stroke_opacity=0.15, stroke_linecap="round"))
        svg.save()

    svg = SVG("input_bg", 440, 80, "ui", "text input field background")
    svg.add(rect(2, 2, 436, 76, 20, fill="#0c0a2c", stroke="#8c7cff", stroke_width=3, stroke_opacity=0.7))
    svg.add(rect(8, 6, 424, 14, 7, fill="#000000", opacity=0.35))
    svg.save()


def make_leaderboard_art():
    # Eight jewel-coloured dots fading round a ring; the screen turns it while it waits.
    svg = SVG("spinner", 120, 120, "ui", "waiting ring of the leaderboard")
    colours = ["#ffd866", "#ffb84a", "#ff7a5a", "#e84aa8", "#a86aff", "#5a8cff", "#4ad0e8", "#6ae88a"]
    for k, colour in enumerate(colours):
        a = 2 * math.pi * k / len(colours)
        x, y = 60 + 42 * math.sin(a), 60 - 42 * math.cos(a)
        r = 13 - k
        svg.add(circle(x, y + 2, r, fill="#000000", opacity=0.25))
        svg.add(circle(x, y, r, fill=colour, stroke="#1e1446", stroke_width=2, opacity=1 - 0.09 * k))
    svg.save()


def main():
    os.makedirs(OUT, exist_ok=True)
    for i in range(6):
        jewel_sprite(i)
    make_cells()
    make_items()
    make_bursts()
    make_suggest_and_cracks()
    make_end_blocks()
    make_captions()
    make_fx_misc()
    make_creatures()
    make_background()
    make_panels()
    make_icons()
    make_type_tiles()
    make_tips()
    make_extras()
    make_leaderboard_art()
    with open(os.path.join(OUT, "MANIFEST.txt"), "w") as f:
        f.write("# name  size(px)  space  description   (world: 100 px per world unit; ui: 720x1280 canvas px)\n")
        for name, w, h, kind, desc in sorted(MANIFEST):
            f.write("%s\t%dx%d\t%s\t%s\n" % (name, w, h, kind, desc))
    print("wrote %d sprites to %s" % (len(MANIFEST), os.path.normpath(OUT)))


if __name__ == "__main__":
    main()
