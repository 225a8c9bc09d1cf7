#!/usr/bin/python3
"""Draws the screen art (resources/images/*.png, the backgrounds *.jpg): bars, buttons, badges, frames, backgrounds,
the hint panel, the coin shop and the rewards, all in one style: violet backgrounds, glossy
rounded buttons, white icons. Each image is twice the phone point size of the frame it is
shown in, or larger where the tablet frame needs it.
Usage: /usr/bin/python3 tools/make_art.py [name ...]   (no names: all of them)"""
import math
import pathlib
import random
import sys

from PIL import Image, ImageDraw, ImageFilter

import artkit as ak

TOOLS = pathlib.Path(__file__).resolve().parent
OUT = TOOLS.parent / "resources" / "images"
S = ak.SUPER

# (top, bottom, rim) of each button colour.
GREEN = ("#7ef07a", "#1fa84a", "#137634")
ORANGE = ("#ffd060", "#f57a1c", "#b4510b")
BLUE = ("#7ccbff", "#2b6ee8", "#1b47a6")
RED = ("#ff8a96", "#e2284c", "#9c1131")
VIOLET = ("#b49bff", "#6b41e2", "#4423a4")
GOLD = ("#fff0a0", "#f6b623", "#b77906")
TEAL = ("#7af0e0", "#16a9a0", "#0c7570")
WHITE = (255, 255, 255, 255)
INDIGO_DARK = "#1d0f52"


# ----- shapes -----------------------------------------------------------------------------

def canvas(w, h):
    return Image.new("RGBA", (w * S, h * S), (0, 0, 0, 0))


def finish(im, w, h):
    return ak.downsample(im, (w, h))


def glossy(im, box, radius, colours, rim=0.09, gloss=0.5, shadow=True, outline=None):
    """A raised glossy shape in `box` (big-canvas pixels) with corner `radius`."""
    x0, y0, x1, y1 = box
    size = im.size
    h = y1 - y0
    depth = max(2, round(h * rim))
    if shadow:
        sh = Image.new("RGBA", size, (15, 5, 45, 0))
        sh.putalpha(_round(size, (x0, y0 + depth, x1, y1 + depth * 0.6), radius).point(lambda v: v * 0.5))
        im.alpha_composite(sh.filter(ImageFilter.GaussianBlur(max(2, depth))))
    top, bottom, rim_colour = colours
    ak.fill(im, _round(size, (x0, y0 + depth, x1, y1), radius), rim_colour)
    face = (x0, y0, x1, y1 - depth)
    ak.fill(im, _round(size, face, radius),
            ak.vertical_gradient(size, [(y0 / size[1], top), ((y1 - depth) / size[1], bottom)]))
    if outline:
        ring = _round(size, face, radius)
        inner = _round(size, (face[0] + outline[0], face[1] + outline[0], face[2] - outline[0],
                              face[3] - outline[0]), max(1, radius - outline[0]))
        ak.fill(im, ak.ImageChops.subtract(ring, inner), outline[1])
    if gloss:
        fh = face[3] - face[1]
        inset = max(2, round(min(fh, face[2] - face[0]) * 0.06))
        g = (face[0] + inset * 1.5, face[1] + inset, face[2] - inset * 1.5, face[1] + fh * 0.5)
        mask = _round(size, g, max(1, radius - inset))
        fade = ak.vertical_gradient(size, [(g[1] / size[1], (255, 255, 255, round(255 * gloss))),
                                           (g[3] / size[1], (255, 255, 255, 20))])
        ak.fill(im, mask, fade)
    return face


def _round(size, box, radius):
    mask = Image.new("L", size, 0)
    ImageDraw.Draw(mask).rounded_rectangle(tuple(round(v) for v in box), radius=round(radius), fill=255)
    return mask


def _ellipse(size, box):
    mask = Image.new("L", size, 0)
    ImageDraw.Draw(mask).ellipse(tuple(round(v) for v in box), fill=255)
    return mask


def glossy_disc(im, box, colours, **kw):
    w = box[2] - box[0]
    return glossy(im, box, w / 2, colours, **kw)


# ----- icons: white shapes drawn into a box (big-canvas pixels) ----------------------------

def icon_layer(size):
    return Image.new("L", size, 0)


def paint_icon(im, mask, colour=WHITE, shadow=True):
    if shadow:
        sh = Image.new("RGBA", im.size, (20, 10, 60, 0))
        sh.putalpha(mask.point(lambda v: v * 0.35))
        im.alpha_composite(sh.filter(ImageFilter.GaussianBlur(im.size[1] / 120 + 1)), (0, round(im.size[1] / 90)))
    ak.fill(im, mask, colour)


def _pts(box, pts):
    x0, y0, x1, y1 = box
    return [(x0 + (x1 - x0) * px, y0 + (y1 - y0) * py) for px, py in pts]


def draw_house(d, box):
    d.polygon(_pts(box, [(0.5, 0.08), (0.95, 0.5), (0.82, 0.5), (0.82, 0.92), (0.6, 0.92), (0.6, 0.64),
                         (0.4, 0.64), (0.4, 0.92), (0.18, 0.92), (0.18, 0.5), (0.05, 0.5)]), fill=255)


def draw_envelope(d, box):
    x0, y0, x1, y1 = box
    w, h = x1 - x0, y1 - y0
    t = w * 0.07
    d.rounded_rectangle((x0, y0 + h * 0.18, x1, y1 - h * 0.18), radius=w * 0.08, fill=255)
    d.line(_pts(box, [(0.1, 0.3), (0.5, 0.6), (0.9, 0.3)]), fill=0, width=round(t), joint="curve")


def draw_plus(d, box, t=0.24):
    x0, y0, x1, y1 = box
    w, h = x1 - x0, y1 - y0
    d.rounded_rectangle((x0, y0 + h * (0.5 - t / 2), x1, y0 + h * (0.5 + t / 2)), radius=h * t / 2, fill=255)
    d.rounded_rectangle((x0 + w * (0.5 - t / 2), y0, x0 + w * (0.5 + t / 2), y1), radius=w * t / 2, fill=255)


def draw_check(d, box):
    w = box[2] - box[0]
    d.line(_pts(box, [(0.12, 0.55), (0.4, 0.82), (0.9, 0.22)]), fill=255, width=round(w * 0.16), joint="curve")
    for p in _pts(box, [(0.12, 0.55), (0.9, 0.22)]):
        r = w * 0.08
        d.ellipse((p[0] - r, p[1] - r, p[0] + r, p[1] + r), fill=255)


def draw_cross(d, box, t=0.17):
    w = box[2] - box[0]
    for a, b in (((0.15, 0.15), (0.85, 0.85)), ((0.85, 0.15), (0.15, 0.85))):
        pa, pb = _pts(box, [a, b])
        d.line((pa, pb), fill=255, width=round(w * t))
        for p in (pa, pb):
            r = w * t / 2
            d.ellipse((p[0] - r, p[1] - r, p[0] + r, p[1] + r), fill=255)


def draw_magnifier(d, box):
    x0, y0, x1, y1 = box
    w = x1 - x0
    t = w * 0.12
    c = (x0 + w * 0.42, y0 + w * 0.42)
    r = w * 0.3
    d.ellipse((c[0] - r, c[1] - r, c[0] + r, c[1] + r), outline=255, width=round(t))
    a, b = _pts(box, [(0.64, 0.64), (0.9, 0.9)])
    d.line((a, b), fill=255, width=round(t * 1.3))
    d.ellipse((b[0] - t * 0.65, b[1] - t * 0.65, b[0] + t * 0.65, b[1] + t * 0.65), fill=255)


def draw_letter(d, box, letter, scale=0.8):
    f = ak.font(max(1, round((box[3] - box[1]) * scale)))
    bb = d.textbbox((0, 0), letter, font=f)
    cx, cy = (box[0] + box[2]) / 2, (box[1] + box[3]) / 2
    d.text((cx - (bb[0] + bb[2]) / 2, cy - (bb[1] + bb[3]) / 2), letter, font=f, fill=255)


def draw_trash(d, box):
    x0, y0, x1, y1 = box
    w, h = x1 - x0, y1 - y0
    d.rounded_rectangle((x0 + w * 0.1, y0 + h * 0.14, x1 - w * 0.1, y0 + h * 0.27), radius=w * 0.05, fill=255)
    d.rounded_rectangle((x0 + w * 0.38, y0, x1 - w * 0.38, y0 + h * 0.2), radius=w * 0.05, fill=255)
    d.polygon(_pts(box, [(0.18, 0.32), (0.82, 0.32), (0.74, 1.0), (0.26, 1.0)]), fill=255)
    for px in (0.38, 0.5, 0.62):
        a, b = _pts(box, [(px, 0.42), (px, 0.88)])
        d.line((a, b), fill=0, width=round(w * 0.06))


def draw_share(d, box):
    w = box[2] - box[0]
    pts = _pts(box, [(0.78, 0.2), (0.22, 0.5), (0.78, 0.8)])
    d.line((pts[0], pts[1], pts[2]), fill=255, width=round(w * 0.09))
    for p in pts:
        r = w * 0.15
        d.ellipse((p[0] - r, p[1] - r, p[0] + r, p[1] + r), fill=255)


def draw_bubble(d, box):
    x0, y0, x1, y1 = box
    w, h = x1 - x0, y1 - y0
    d.rounded_rectangle((x0, y0 + h * 0.08, x1, y0 + h * 0.72), radius=h * 0.24, fill=255)
    d.polygon(_pts(box, [(0.24, 0.6), (0.46, 0.66), (0.2, 0.94)]), fill=255)
    for px in (0.28, 0.5, 0.72):
        c = (x0 + w * px, y0 + h * 0.4)
        r = w * 0.065
        d.ellipse((c[0] - r, c[1] - r, c[0] + r, c[1] + r), fill=0)


def draw_bulb(d, box):
    x0, y0, x1, y1 = box
    w, h = x1 - x0, y1 - y0
    d.ellipse((x0 + w * 0.18, y0, x1 - w * 0.18, y0 + h * 0.64), fill=255)
    d.polygon(_pts(box, [(0.3, 0.45), (0.7, 0.45), (0.63, 0.74), (0.37, 0.74)]), fill=255)
    for i, py in enumerate((0.78, 0.88)):
        d.rounded_rectangle((x0 + w * 0.36, y0 + h * py, x1 - w * 0.36, y0 + h * (py + 0.07)), radius=w * 0.03,
                            fill=255)


def draw_shuffle(d, box):
    w = box[2] - box[0]
    t = round(w * 0.1)
    for (a, b, c, e) in (((0.08, 0.28), (0.35, 0.28), (0.6, 0.72), (0.82, 0.72)),
                         ((0.08, 0.72), (0.35, 0.72), (0.6, 0.28), (0.82, 0.28))):
        d.line(_pts(box, [a, b, c, e]), fill=255, width=t, joint="curve")
        tip = _pts(box, [e])[0]
        s = w * 0.16
        d.polygon([(tip[0] + s, tip[1]), (tip[0] - s * 0.2, tip[1] - s * 0.9), (tip[0] - s * 0.2, tip[1] + s * 0.9)],
                  fill=255)


def draw_sparkle(d, box):
    x0, y0, x1, y1 = box
    w = x1 - x0
    draw_star(d, (x0, y0, x1 - w * 0.2, y1 - w * 0.2), points=4, inner=0.32)
    draw_star(d, (x1 - w * 0.36, y0 - w * 0.04, x1 + w * 0.04, y0 + w * 0.36), points=4, inner=0.32)


def draw_people(d, box):
    x0, y0, x1, y1 = box
    w, h = x1 - x0, y1 - y0

    def figure(cx, top, k, colour, grow=0.0):
        r = w * 0.15 * k + grow
        c = x0 + w * cx
        head_y = y0 + h * top
        d.ellipse((c - r, head_y - r, c + r, head_y + r), fill=colour)
        bw = w * 0.27 * k + grow
        body_top = head_y + w * 0.15 * k * 1.3 - grow
        d.pieslice((c - bw, body_top, c + bw, body_top + (y1 - body_top) * 2), 180, 360, fill=colour)

    figure(0.32, 0.22, 0.85, 255)
    figure(0.64, 0.3, 1.0, 0, grow=w * 0.06)
    figure(0.64, 0.3, 1.0, 255)


def draw_play(d, box):
    d.polygon(_pts(box, [(0.18, 0.08), (0.92, 0.5), (0.18, 0.92)]), fill=255)


def draw_star(d, box, points=5, inner=0.45):
    x0, y0, x1, y1 = box
    cx, cy, r = (x0 + x1) / 2, (y0 + y1) / 2 + (y1 - y0) * 0.04, (x1 - x0) / 2
    pts = []
    for i in range(points * 2):
        a = -math.pi / 2 + i * math.pi / points
        rr = r if i % 2 == 0 else r * inner
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    d.polygon(pts, fill=255)


def icon(im, drawer, box, colour=WHITE, shadow=True, **kw):
    mask = icon_layer(im.size)
    drawer(ImageDraw.Draw(mask), box, **kw)
    paint_icon(im, mask, colour, shadow)


def middle(box):
    return (box[0] + box[2]) / 2, (box[1] + box[3]) / 2


def centred_icon(im, drawer, centre, side, **kw):
    """An icon in the square of `side` around `centre`."""
    x, y = centre
    icon(im, drawer, (x - side / 2, y - side / 2, x + side / 2, y + side / 2), **kw)


# ----- coins ------------------------------------------------------------------------------

def coin(im, box, emboss=True):
    x0, y0, x1, y1 = box
    w = x1 - x0
    edge = (x0, y0 + w * 0.06, x1, y1 + w * 0.06)
    ak.fill(im, _ellipse(im.size, edge), "#c2830b")
    ak.fill(im, _ellipse(im.size, box), ak.vertical_gradient(im.size, [(y0 / im.size[1], "#fff3a6"),
                                                                      (y1 / im.size[1], "#f2a81a")]))
    inner = (x0 + w * 0.14, y0 + w * 0.14, x1 - w * 0.14, y1 - w * 0.14)
    ring = ak.ImageChops.subtract(_ellipse(im.size, inner),
                                  _ellipse(im.size, (inner[0] + w * 0.04, inner[1] + w * 0.04,
                                                     inner[2] - w * 0.04, inner[3] - w * 0.04)))
    ak.fill(im, ring, "#d98f0c")
    if emboss:
        m = icon_layer(im.size)
        draw_star(ImageDraw.Draw(m), (x0 + w * 0.3, y0 + w * 0.28, x1 - w * 0.3, y1 - w * 0.32))
        ak.fill(im, m, "#e39a12")
        m2 = m.transform(m.size, Image.AFFINE, (1, 0, 0, 0, 1, w * 0.03))
        ak.fill(im, ak.ImageChops.subtract(m2, m), "#fff7c7")
    g = _ellipse(im.size, (x0 + w * 0.18, y0 + w * 0.08, x1 - w * 0.3, y0 + w * 0.42))
    ak.fill(im, g.point(lambda v: v * 0.45), "#ffffff")


def coin_pile(im, box, count):
    """`count` coins stacked in up to three columns inside box (big-canvas pixels)."""
    x0, y0, x1, y1 = box
    w, h = x1 - x0, y1 - y0
    cw = w * 0.46
    columns = [(0.5, min(count, 4))]
    if count > 4:
        columns = [(0.3, (count + 1) // 2), (0.7, count // 2)]
    if count > 8:
        columns = [(0.22, count // 3 + (count % 3 > 0)), (0.78, count // 3 + (count % 3 > 1)), (0.5, count // 3)]
    for cx, n in columns:
        n = min(n, 6)
        for i in range(n):
            cy = y1 - cw * 0.35 - i * cw * 0.2
            ell = (x0 + w * cx - cw / 2, cy - cw * 0.3, x0 + w * cx + cw / 2, cy + cw * 0.3)
            ak.fill(im, _ellipse(im.size, (ell[0], ell[1] + cw * 0.09, ell[2], ell[3] + cw * 0.09)), "#b8780a")
            ak.fill(im, _ellipse(im.size, ell), ak.vertical_gradient(im.size, [(ell[1] / im.size[1], "#fff0a0"),
                                                                              (ell[3] / im.size[1], "#f0a616")]))
            inner = (ell[0] + cw * 0.12, ell[1] + cw * 0.07, ell[2] - cw * 0.12, ell[3] - cw * 0.07)
            ak.fill(im, ak.ImageChops.subtract(_ellipse(im.size, inner), _ellipse(im.size, (
                inner[0] + cw * 0.03, inner[1] + cw * 0.02, inner[2] - cw * 0.03, inner[3] - cw * 0.02))), "#d48a0c")


# ----- the images -------------------------------------------------------------------------

ART = {}


def art(name, w, h):
    def register(fn):
        ART[name] = (w, h, fn)
        return fn
    return register


def bar(w, h):
    im = canvas(w, h)
    W, H = im.size
    ak.fill(im, Image.new("L", im.size, 255), ak.vertical_gradient(im.size, [
        (0, "#5a3bc4"), (0.45, "#3f23a0"), (0.88, "#2a1477"), (0.88, "#f7c948"), (0.93, "#e2a521"),
        (0.93, (30, 10, 70, 160)), (1, (30, 10, 70, 0))]))
    gloss = ak.vertical_gradient(im.size, [(0, (255, 255, 255, 70)), (0.42, (255, 255, 255, 10)),
                                           (0.43, (255, 255, 255, 0)), (1, (255, 255, 255, 0))])
    im.alpha_composite(gloss)
    return finish(im, w, h)


def round_button(w, h, colours, drawer, scale=0.5, **kw):
    im = canvas(w, h)
    W, H = im.size
    d = min(W, H) * 0.9
    box = ((W - d) / 2, (H - d) / 2 - H * 0.02, (W + d) / 2, (H + d) / 2 - H * 0.02)
    face = glossy_disc(im, box, colours, outline=(max(2, d * 0.03), (255, 255, 255, 150)))
    fw = (face[2] - face[0]) * scale
    centred_icon(im, drawer, middle(face), fw, **kw)
    return finish(im, w, h)


@art("coin.png", 96, 96)
def coin_png(w, h):
    im = canvas(w, h)
    W, H = im.size
    coin(im, (W * 0.06, H * 0.03, W * 0.94, H * 0.91))
    return finish(im, w, h)


def level_badge(w, h):
    im = canvas(w, h)
    W, H = im.size
    face = glossy(im, (W * 0.06, H * 0.05, W * 0.94, H * 0.95), min(W, H) * 0.42, ORANGE,
                  outline=(max(2, H * 0.05), (255, 240, 200, 220)), gloss=0.35)
    fw, fh = face[2] - face[0], face[3] - face[1]
    inner = (face[0] + fw * 0.14, face[1] + fh * 0.14, face[2] - fw * 0.14, face[3] - fh * 0.14)
    ak.fill(im, _round(im.size, inner, min(fw, fh) * 0.3), (150, 60, 0, 70))
    return finish(im, w, h)


def pill_with_icon(w, h, colours, drawer=None, badge=None, right=None):
    """A wide glossy pill; an icon disc at its left end; `right` draws into the right end."""
    im = canvas(w, h)
    W, H = im.size
    box = (W * 0.015, H * 0.05, W * 0.985, H * 0.93)
    face = glossy(im, box, (box[3] - box[1]) * 0.5, colours, outline=(max(2, H * 0.035), (255, 255, 255, 120)))
    fh = face[3] - face[1]
    if drawer:
        d = fh * 0.78
        cx, cy = face[0] + fh * 0.55, (face[1] + face[3]) / 2
        disc = (cx - d / 2, cy - d / 2, cx + d / 2, cy + d / 2)
        ak.fill(im, _ellipse(im.size, disc), (255, 255, 255, 60))
        s = d * 0.56
        centred_icon(im, drawer, (cx, cy), s)
    if right:
        right(im, face)
    return finish(im, w, h)


@art("freecoins.png", 640, 114)
def freecoins(w, h):
    def coin_plus(im, face):
        fh = face[3] - face[1]
        cx, cy = face[2] - fh * 0.55, (face[1] + face[3]) / 2
        d = fh * 0.66
        coin(im, (cx - d / 2, cy - d / 2, cx + d / 2, cy + d / 2))
        b = fh * 0.34
        bx, by = cx + d * 0.3, cy - d * 0.32
        ak.fill(im, _ellipse(im.size, (bx - b / 2, by - b / 2, bx + b / 2, by + b / 2)), "#e2284c")
        icon(im, draw_plus, (bx - b * 0.28, by - b * 0.28, bx + b * 0.28, by + b * 0.28), shadow=False)
    return pill_with_icon(w, h, GREEN, draw_people, right=coin_plus)


@art("invite_Friend.png", 640, 114)
def invite_friend(w, h):
    def hearts(im, face):
        fh = face[3] - face[1]
        cx, cy = face[2] - fh * 0.55, (face[1] + face[3]) / 2
        s = fh * 0.42
        ak.fill(im, _ellipse(im.size, (cx - fh * 0.39, cy - fh * 0.39, cx + fh * 0.39, cy + fh * 0.39)),
                (255, 255, 255, 60))
        centred_icon(im, draw_share, (cx, cy), s)
    return pill_with_icon(w, h, BLUE, draw_people, right=hearts)


@art("frst-pic.png", 684, 532)
def picture_frame(w, h):
    im = canvas(w, h)
    W, H = im.size
    r = W * 0.06
    sh = Image.new("RGBA", im.size, (10, 0, 40, 0))
    sh.putalpha(_round(im.size, (W * 0.03, H * 0.05, W * 0.97, H * 0.985), r).point(lambda v: v * 0.55))
    im.alpha_composite(sh.filter(ImageFilter.GaussianBlur(W * 0.012)))
    outer = (W * 0.012, H * 0.012, W * 0.988, H * 0.965)
    ak.fill(im, _round(im.size, outer, r), ak.vertical_gradient(im.size, [(0, "#ffffff"), (1, "#e8dcff")]))
    ring = ak.ImageChops.subtract(_round(im.size, outer, r), _round(im.size, (
        outer[0] + W * 0.012, outer[1] + W * 0.012, outer[2] - W * 0.012, outer[3] - W * 0.012), r * 0.85))
    ak.fill(im, ring, "#f5c542")
    hole = (W * 0.046, H * 0.058, W * 0.954, H * 0.918)
    ak.fill(im, _round(im.size, hole, r * 0.45), "#d9cdf5")
    return finish(im, w, h)


@art("home@2x.png", 252, 140)
def home_button(w, h):
    im = canvas(w, h)
    W, H = im.size
    face = glossy(im, (W * 0.04, H * 0.08, W * 0.96, H * 0.92), H * 0.3, VIOLET,
                  outline=(max(2, H * 0.035), (255, 255, 255, 140)))
    fh = face[3] - face[1]
    centred_icon(im, draw_house, middle(face), fh * 0.66)
    return finish(im, w, h)


@art("empty.png", 100, 100)
def empty_slot(w, h):
    im = canvas(w, h)
    W, H = im.size
    box = (W * 0.04, H * 0.04, W * 0.96, H * 0.96)
    r = W * 0.2
    ak.fill(im, _round(im.size, box, r), (14, 6, 44, 200))
    inner_shadow = Image.new("RGBA", im.size, (0, 0, 0, 0))
    edge = ak.ImageChops.subtract(_round(im.size, box, r), _round(im.size, (
        box[0], box[1] + H * 0.08, box[2], box[3]), r))
    inner_shadow.putalpha(edge.filter(ImageFilter.GaussianBlur(W * 0.03)).point(lambda v: v * 0.9))
    im.alpha_composite(inner_shadow)
    ring = ak.ImageChops.subtract(_round(im.size, box, r), _round(im.size, (
        box[0] + W * 0.03, box[1] + W * 0.03, box[2] - W * 0.03, box[3] - W * 0.03), r * 0.85))
    ak.fill(im, ring, (190, 170, 255, 150))
    return finish(im, w, h)


@art("coin-button.png", 156, 156)
def coin_button(w, h):
    im = canvas(w, h)
    W, H = im.size
    d = W * 0.9
    face = glossy_disc(im, ((W - d) / 2, (H - d) / 2 - H * 0.02, (W + d) / 2, (H + d) / 2 - H * 0.02), GREEN,
                       outline=(max(2, d * 0.03), (255, 255, 255, 150)))
    fw = face[2] - face[0]
    coin_pile(im, (face[0] + fw * 0.1, face[1] + fw * 0.12, face[2] - fw * 0.1, face[3] - fw * 0.12), 6)
    return finish(im, w, h)


# Buttons with a title from the interface file: the middle stays clear for the text.

def title_button(w, h, colours, drawer=None):
    im = canvas(w, h)
    W, H = im.size
    face = glossy(im, (W * 0.02, H * 0.05, W * 0.98, H * 0.92), (H * 0.87) * 0.42, colours,
                  outline=(max(2, H * 0.035), (255, 255, 255, 130)))
    if drawer:
        fh = face[3] - face[1]
        s = fh * 0.46
        cx, cy = face[0] + fh * 0.6, (face[1] + face[3]) / 2
        centred_icon(im, drawer, (cx, cy), s)
    return finish(im, w, h)


def hint_row(w, h, colours, drawer, cost):
    return pill_with_icon(w, h, colours, drawer, right=cost_chip(cost))


def cost_chip(cost):
    def draw(im, face):
        fh = face[3] - face[1]
        bh = fh * 0.66
        t = ak.text_image(str(cost), round(bh * 0.56), "#ffffff")
        cw = bh * 1.2 + t.width
        box = (face[2] - cw - fh * 0.16, face[1] + fh * 0.17, face[2] - fh * 0.16, face[3] - fh * 0.17)
        ak.fill(im, _round(im.size, box, (box[3] - box[1]) / 2), (40, 12, 90, 120))
        coin(im, (box[0] + bh * 0.12, box[1] + bh * 0.12, box[0] + bh * 0.88, box[3] - bh * 0.2), emboss=False)
        ak.paste_centred(im, t, (box[0] + bh * 0.95 + t.width / 2, (box[1] + box[3]) / 2))
    return draw


def rays(im, centre, radius, count, colour, width=0.5):
    layer = Image.new("L", im.size, 0)
    d = ImageDraw.Draw(layer)
    cx, cy = centre
    for i in range(count):
        a = 2 * math.pi * i / count
        b = a + 2 * math.pi / count * width
        d.polygon([(cx, cy), (cx + radius * math.cos(a), cy + radius * math.sin(a)),
                   (cx + radius * math.cos(b), cy + radius * math.sin(b))], fill=255)
    fade = ak.radial_mask(im.size, (cx / im.size[0], cy / im.size[1]),
                          (radius / im.size[0], radius / im.size[1]), 0.8)
    ak.fill(im, ak.ImageChops.multiply(layer, fade), colour)


@art("hint-header.png", 400, 260)
def hint_header(w, h):
    im = canvas(w, h)
    W, H = im.size
    rays(im, (W / 2, H * 0.36), H * 0.46, 16, (255, 225, 120, 150))
    ak.glow(im, (255, 240, 170), (0.5, 0.36), (0.22, 0.34), 0.9)
    bulb = ak.emoji("💡", round(H * 0.56))
    ak.paste_with_shadow(im, ak.padded(bulb, 0).resize((bulb.width, bulb.height)), (W / 2, H * 0.36), blur=S * 4)
    return finish(im, w, h)


@art("wrong.png", 480, 124)
def wrong(w, h):
    im = canvas(w, h)
    W, H = im.size
    face = glossy(im, (W * 0.02, H * 0.06, W * 0.98, H * 0.92), H * 0.38, RED,
                  outline=(max(2, H * 0.04), (255, 255, 255, 170)))
    fh = face[3] - face[1]
    cx, cy = middle(face)
    centred_icon(im, draw_cross, (cx, cy), fh * 0.56)
    for side in (-1, 1):
        for i in range(3):
            x = cx + side * (fh * 0.75 + i * fh * 0.38)
            r = fh * (0.09 - i * 0.02)
            ak.fill(im, _ellipse(im.size, (x - r, cy - r, x + r, cy + r)), (255, 255, 255, 200 - i * 50))
    return finish(im, w, h)


def logo(w, h):
    im = canvas(w, h)
    W, H = im.size
    word = "TORVANTA"
    tile = W / (len(word) + 0.7)
    colours = [ORANGE, GREEN, BLUE, RED, VIOLET, GOLD, TEAL, ORANGE]
    for i, letter in enumerate(word):
        x = tile * 0.35 + i * tile
        y = H * 0.06 + (0.5 + 0.5 * math.sin(i * 1.3)) * H * 0.1
        box = (x + tile * 0.04, y, x + tile * 0.96, y + tile * 0.98)
        face = glossy(im, box, tile * 0.2, colours[i], outline=(max(2, tile * 0.04), (255, 255, 255, 170)))
        t = ak.text_image(letter, round(tile * 0.62), "#ffffff", stroke=round(tile * 0.03),
                          stroke_colour=(60, 20, 90))
        t = t.crop(t.getbbox())
        cx, cy = middle(face)
        ak.paste_centred(im, t, (cx, cy + tile * 0.02))
    return finish(im, w, h)


@art("logo.png", 1120, 190)
def logo_png(w, h):
    return logo(w, h)


def background(w, h, top, bottom, glow_colour, seed, tiles=0):
    im = ak.vertical_gradient((w, h), [(0, top), (1, bottom)])
    ak.glow(im, glow_colour, (0.5, 0.18), (0.8, 0.42), 0.55)
    ak.glow(im, "#ff6ad5", (0.05, 0.85), (0.45, 0.3), 0.22)
    ak.glow(im, "#4fd1ff", (0.95, 0.6), (0.45, 0.3), 0.18)
    rng = random.Random(seed)
    layer = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    for _ in range(26):
        x, y, r = rng.uniform(0, w), rng.uniform(0, h), rng.uniform(w * 0.01, w * 0.05)
        d.ellipse((x - r, y - r, x + r, y + r), fill=(255, 255, 255, rng.randint(10, 28)))
    im.alpha_composite(layer.filter(ImageFilter.GaussianBlur(w * 0.004)))
    for _ in range(tiles):
        size = rng.uniform(w * 0.07, w * 0.13)
        t = Image.new("RGBA", (round(size * 1.6), round(size * 1.6)), (0, 0, 0, 0))
        td = ImageDraw.Draw(t)
        o = size * 0.3
        td.rounded_rectangle((o, o, o + size, o + size), radius=size * 0.2, fill=(255, 255, 255, 26))
        letter = chr(rng.randint(65, 90))
        f = ak.font(round(size * 0.6))
        bb = td.textbbox((0, 0), letter, font=f)
        td.text((o + size / 2 - (bb[0] + bb[2]) / 2, o + size / 2 - (bb[1] + bb[3]) / 2), letter, font=f,
                fill=(255, 255, 255, 34))
        t = t.rotate(rng.uniform(-25, 25), resample=Image.BICUBIC)
        im.alpha_composite(t, (round(rng.uniform(-size * 0.3, w - size)), round(rng.uniform(0, h - size))))
    return im


@art("bg-home.jpg", 768, 1100)
def bg_home(w, h):
    return background(w, h, "#4b2bb5", "#1a0b4a", "#b07cff", 1, tiles=18)


@art("bg-puzzle.jpg", 768, 1100)
def bg_puzzle(w, h):
    return background(w, h, "#3d2596", "#160a40", "#8f6bff", 2)


@art("bg-complete.jpg", 768, 1100)
def bg_complete(w, h):
    im = background(w, h, "#5a2bb0", "#1b0b4c", "#ffb86b", 3)
    big = im.resize((w * 2, h * 2))
    rays(big, (w, h * 0.62), h * 1.1, 22, (255, 214, 120, 40))
    return ak.downsample(big, (w, h))


@art("bg-shop.jpg", 768, 1100)
def bg_shop(w, h):
    return background(w, h, "#29308f", "#0d0f3d", "#ffd36b", 4)


@art("shop-title.png", 480, 200)
def shop_title(w, h):
    im = canvas(w, h)
    W, H = im.size
    rays(im, (W / 2, H * 0.4), W * 0.36, 18, (255, 220, 120, 120))
    coin_pile(im, (W * 0.2, H * 0.12, W * 0.46, H * 0.7), 7)
    coin_pile(im, (W * 0.54, H * 0.12, W * 0.8, H * 0.7), 9)
    coin(im, (W * 0.4, H * 0.06, W * 0.6, H * 0.06 + W * 0.2))
    return finish(im, w, h)


@art("home-hero.png", 600, 360)
def home_hero(w, h):
    im = canvas(w, h)
    W, H = im.size
    colours = [BLUE, ORANGE, GREEN, RED]
    for i in range(4):
        cx = W * (0.3 + 0.4 * (i % 2))
        cy = H * (0.27 + 0.46 * (i // 2))
        fw, fh = W * 0.36, H * 0.42
        box = (cx - fw / 2, cy - fh / 2, cx + fw / 2, cy + fh / 2)
        sh = Image.new("RGBA", im.size, (10, 0, 40, 0))
        sh.putalpha(_round(im.size, (box[0], box[1] + fh * 0.05, box[2], box[3] + fh * 0.05), fw * 0.1)
                    .point(lambda v: v * 0.5))
        im.alpha_composite(sh.filter(ImageFilter.GaussianBlur(W * 0.01)))
        ak.fill(im, _round(im.size, box, fw * 0.1), "#ffffff")
        inner = (box[0] + fw * 0.05, box[1] + fw * 0.05, box[2] - fw * 0.05, box[3] - fw * 0.05)
        top, bottom, _ = colours[i]
        ak.fill(im, _round(im.size, inner, fw * 0.07),
                ak.vertical_gradient(im.size, [(inner[1] / H, top), (inner[3] / H, bottom)]))
        t = ak.text_image("?", round(fh * 0.62), "#ffffff")
        ak.paste_centred(im, t.crop(t.getbbox()), (cx, cy))
    return finish(im, w, h)


@art("pack-button.png", 620, 104)
def pack_button(w, h):
    im = canvas(w, h)
    W, H = im.size
    face = glossy(im, (W * 0.015, H * 0.05, W * 0.985, H * 0.92), H * 0.3, VIOLET,
                  outline=(max(2, H * 0.035), (255, 255, 255, 120)))
    fh = face[3] - face[1]
    box = (face[2] - fh * 2.16, face[1] + fh * 0.17, face[2] - fh * 0.16, face[3] - fh * 0.17)
    ak.fill(im, _round(im.size, box, (box[3] - box[1]) / 2),
            ak.vertical_gradient(im.size, [(box[1] / H, "#8cf08a"), (box[3] / H, "#22a24a")]))
    return finish(im, w, h)


PACK_COINS = (2, 4, 6, 9, 12, 16)


def pile_image(w, h, count):
    big = canvas(w * 2, h * 2)
    W, H = big.size
    coin_pile(big, (W * 0.04, H * 0.04, W * 0.96, H * 0.96), count)
    return big.crop(big.getbbox())


def pack_icon(count):
    """Coins of the same size in every pack icon, so that a bigger pack shows a bigger pile."""
    def draw(w, h):
        im = canvas(w, h)
        largest = pile_image(w, h, PACK_COINS[-1])
        scale = min(im.width * 0.94 / largest.width, im.height * 0.94 / largest.height)
        pile = pile_image(w, h, count)
        pile = pile.resize((round(pile.width * scale), round(pile.height * scale)), Image.LANCZOS)
        ak.paste_centred(im, pile, (im.width / 2, im.height / 2))
        return finish(im, w, h)
    return draw


for _n, _count in enumerate(PACK_COINS, start=1):
    ART[f"pack{_n}.png"] = (96, 84, pack_icon(_count))


@art("ribbon.png", 560, 120)
def ribbon(w, h):
    im = canvas(w, h)
    W, H = im.size
    for side in (-1, 1):
        tail = [(W / 2 + side * W * 0.36, H * 0.3), (W / 2 + side * W * 0.5, H * 0.3),
                (W / 2 + side * W * 0.44, H * 0.58), (W / 2 + side * W * 0.5, H * 0.86),
                (W / 2 + side * W * 0.36, H * 0.86)]
        mask = Image.new("L", im.size, 0)
        ImageDraw.Draw(mask).polygon(tail, fill=255)
        ak.fill(im, mask, "#a8122f")
    glossy(im, (W * 0.08, H * 0.1, W * 0.92, H * 0.8), H * 0.12, RED, rim=0.12,
           outline=(max(2, H * 0.03), (255, 220, 160, 200)))
    return finish(im, w, h)


@art("word-plate.png", 640, 96)
def word_plate(w, h):
    im = canvas(w, h)
    W, H = im.size
    ak.fill(im, _round(im.size, (0, H * 0.04, W, H * 0.96), H * 0.45), (20, 8, 60, 150))
    ring = ak.ImageChops.subtract(_round(im.size, (0, H * 0.04, W, H * 0.96), H * 0.45), _round(im.size, (
        W * 0.006, H * 0.08, W * 0.994, H * 0.92), H * 0.42))
    ak.fill(im, ring, (255, 214, 120, 160))
    return finish(im, w, h)


def reward(emoji_text, colour, sparkle):
    def draw(w, h):
        im = canvas(w, h)
        W, H = im.size
        rays(im, (W / 2, H * 0.5), H * 0.56, 20, colour)
        ak.glow(im, (255, 250, 220), (0.5, 0.5), (0.3, 0.38), 0.9)
        e = ak.emoji(emoji_text, round(H * 0.62))
        ak.paste_with_shadow(im, e, (W / 2, H * 0.52), blur=S * 6, offset=(0, S * 6))
        rng = random.Random(emoji_text)
        for _ in range(7):
            x, y = rng.uniform(0.12, 0.88) * W, rng.uniform(0.1, 0.9) * H
            if abs(x - W / 2) < W * 0.22 and abs(y - H / 2) < H * 0.34:
                continue
            s = rng.uniform(0.06, 0.11) * H
            icon(im, draw_star, (x - s, y - s, x + s, y + s), colour=sparkle, shadow=False, points=4, inner=0.3)
        return finish(im, w, h)
    return draw


for _n, (_e, _c, _s) in enumerate((("🏆", (255, 214, 90, 150), "#fff3b0"), ("🥇", (255, 190, 90, 150), "#ffe7a0"),
                                    ("👑", (255, 230, 120, 150), "#fff7c8"), ("🌟", (255, 200, 255, 130), "#ffffff"),
                                    ("🎉", (140, 230, 255, 140), "#fff0f8")), start=1):
    ART[f"reward{_n}.png"] = (600, 480, reward(_e, _c, _s))


# Images that differ only in their colours, icon and size.
for _name, _w, _h, _draw in [
    ("top-bar.png", 768, 186, bar),
    ("top-bar@2x.png", 640, 88, bar),
    ("stage-num.png", 76, 72, level_badge),
    ("stage-num@2x.png", 150, 140, level_badge),
    ("buttonx.png", 128, 144, lambda w, h: round_button(w, h, BLUE, draw_envelope, 0.56)),
    ("rev.png", 120, 120, lambda w, h: round_button(w, h, ORANGE, draw_magnifier, 0.58)),
    ("rem.png", 120, 120, lambda w, h: round_button(w, h, RED, draw_trash, 0.5)),
    ("fb.png", 120, 120, lambda w, h: round_button(w, h, BLUE, draw_share, 0.52)),
    ("tweet.png", 120, 120, lambda w, h: round_button(w, h, TEAL, draw_bubble, 0.58)),
    ("frameplus.png", 36, 36, lambda w, h: round_button(w, h, GREEN, draw_plus, 0.5, shadow=False)),
    ("hand1.png", 156, 156, lambda w, h: round_button(w, h, ORANGE, draw_bulb, 0.52)),
    ("tick.png", 64, 64, lambda w, h: round_button(w, h, GREEN, draw_check, 0.52, shadow=False)),
    ("button-play.png", 524, 152, lambda w, h: title_button(w, h, GREEN, draw_play)),
    ("button-green.png", 480, 112, lambda w, h: title_button(w, h, GREEN)),
    ("button-blue.png", 480, 112, lambda w, h: title_button(w, h, BLUE)),
    ("button-red.png", 320, 104, lambda w, h: title_button(w, h, RED)),
    ("hint-reveal.png", 672, 116, lambda w, h: hint_row(w, h, ORANGE, draw_magnifier, 60)),
    ("hint-remove.png", 672, 116, lambda w, h: hint_row(w, h, RED, draw_trash, 90)),
    ("hint-shuffle.png", 672, 116, lambda w, h: hint_row(w, h, BLUE, draw_shuffle, 135)),
    ("hint-word.png", 672, 116, lambda w, h: hint_row(w, h, GREEN, draw_sparkle, 195)),
]:
    ART[_name] = (_w, _h, _draw)


def main(names):
    OUT.mkdir(parents=True, exist_ok=True)
    for name, (w, h, draw) in ART.items():
        if names and name not in names:
            continue
        im = draw(w, h)
        if name.endswith(".jpg"):
            # Opaque full-screen art is JPEG: it decodes several times faster than PNG.
            im.convert("RGB").save(OUT / name, quality=90, optimize=True)
        else:
            im.save(OUT / name, optimize=True)


if __name__ == "__main__":
    main(set(sys.argv[1:]))
