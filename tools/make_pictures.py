#!/usr/bin/python3
"""Renders the puzzle pictures (resources/pictures/<word><n>.jpg) from tools/pictures.json.

Each picture is one emoji, or a small scene of emoji, on a soft painted background.
Usage: /usr/bin/python3 tools/make_pictures.py [word ...]   (no words: all of them)
"""
import json
import pathlib
import random
import sys

from PIL import Image, ImageDraw, ImageFilter

import artkit as ak

TOOLS = pathlib.Path(__file__).resolve().parent
OUT = TOOLS.parent / "resources" / "pictures"
W, H = 416, 300
QUALITY = 85


def soft(rng, hue):
    im = ak.vertical_gradient((W, H), [(0, ak.hsl(hue, 0.62, 0.93)), (1, ak.hsl(hue + 12, 0.5, 0.8))])
    for _ in range(5):
        x, y, r = rng.uniform(0, 1), rng.uniform(0, 1), rng.uniform(0.12, 0.3)
        ak.glow(im, ak.hsl(hue + rng.uniform(-30, 30), 0.7, 0.97), (x, y), (r * H / W, r), 0.45)
    ak.glow(im, (255, 255, 255), (0.5, 0.52), (0.42, 0.55), 0.8)
    return im


def sky(rng, hue):
    im = ak.vertical_gradient((W, H), [(0, "#6fbfef"), (1, "#dff3ff")])
    clouds(im, rng, 3)
    return im


def clouds(im, rng, count, colour=(255, 255, 255, 230)):
    layer = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    for _ in range(count):
        cx, cy, s = rng.uniform(0.05, 0.95) * W, rng.uniform(0.08, 0.4) * H, rng.uniform(18, 30)
        for dx, dy, r in ((-1.2, 0.3, 0.8), (0, 0, 1.1), (1.2, 0.25, 0.85), (0.5, 0.5, 0.9), (-0.5, 0.5, 0.9)):
            d.ellipse((cx + dx * s - r * s, cy + dy * s - r * s, cx + dx * s + r * s, cy + dy * s + r * s),
                      fill=colour)
    im.alpha_composite(layer.filter(ImageFilter.GaussianBlur(3)))


def night(rng, hue):
    im = ak.vertical_gradient((W, H), [(0, "#0c1846"), (1, "#3b2a72")])
    stars(im, rng, 70)
    return im


def stars(im, rng, count):
    d = ImageDraw.Draw(im)
    for _ in range(count):
        x, y, r = rng.uniform(0, W), rng.uniform(0, H), rng.choice((0.7, 1, 1, 1.4, 2))
        a = rng.randint(120, 255)
        d.ellipse((x - r, y - r, x + r, y + r), fill=(255, 255, 240, a))


def ground(im, colour_top, colour_bottom, top, curve=18):
    mask = Image.new("L", (W * ak.SUPER, H * ak.SUPER), 0)
    ImageDraw.Draw(mask).ellipse((-W * 0.6 * ak.SUPER, (top * H) * ak.SUPER,
                                  W * 1.6 * ak.SUPER, (top * H + curve * 30) * ak.SUPER), fill=255)
    mask = mask.resize((W, H), Image.LANCZOS)
    ak.fill(im, mask, ak.vertical_gradient((W, H), [(top, colour_top), (1, colour_bottom)]))


def meadow(rng, hue):
    im = sky(rng, hue)
    ground(im, "#8fd16f", "#4f9d43", 0.62)
    return im


def sea(rng, hue):
    im = ak.vertical_gradient((W, H), [(0, "#79c6f0"), (0.5, "#d7f1ff"), (0.5, "#2f97d8"), (1, "#175c9e")])
    clouds(im, rng, 2)
    d = ImageDraw.Draw(im)
    for i in range(7):
        y = H * (0.58 + i * 0.06)
        x = rng.uniform(0, W)
        d.arc((x - 40, y - 6, x + 40, y + 6), 200, 340, fill=(255, 255, 255, 110), width=2)
    return im


def underwater(rng, hue):
    im = ak.vertical_gradient((W, H), [(0, "#48c3ea"), (1, "#0d5794")])
    rays = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    d = ImageDraw.Draw(rays)
    for i in range(4):
        x = W * (0.15 + 0.23 * i)
        d.polygon([(x, 0), (x + 30, 0), (x + 70, H), (x + 20, H)], fill=(255, 255, 255, 40))
    im.alpha_composite(rays.filter(ImageFilter.GaussianBlur(6)))
    d = ImageDraw.Draw(im)
    for _ in range(14):
        x, y, r = rng.uniform(0, W), rng.uniform(0, H), rng.uniform(2, 6)
        d.ellipse((x - r, y - r, x + r, y + r), outline=(255, 255, 255, 150), width=1)
    ground(im, "#e8d29a", "#c7a66a", 0.86, 6)
    return im


def beach(rng, hue):
    im = ak.vertical_gradient((W, H), [(0, "#72c2ef"), (0.45, "#d9f2ff"), (0.45, "#35a7dd"), (0.62, "#2689c6")])
    clouds(im, rng, 2)
    ground(im, "#f7e2ad", "#e8c57f", 0.6, 10)
    return im


def snow(rng, hue):
    im = ak.vertical_gradient((W, H), [(0, "#a9d2f0"), (1, "#eef7ff")])
    ground(im, "#ffffff", "#e3eef8", 0.66)
    d = ImageDraw.Draw(im)
    for _ in range(40):
        x, y, r = rng.uniform(0, W), rng.uniform(0, H * 0.7), rng.uniform(1, 2.5)
        d.ellipse((x - r, y - r, x + r, y + r), fill=(255, 255, 255, 220))
    return im


def desert(rng, hue):
    im = ak.vertical_gradient((W, H), [(0, "#ffcf86"), (1, "#fff0cf")])
    ak.glow(im, "#fff6d8", (0.8, 0.2), (0.2, 0.28), 0.9)
    ground(im, "#f0c27a", "#d99a4e", 0.64, 12)
    return im


def space(rng, hue):
    im = ak.vertical_gradient((W, H), [(0, "#070b24"), (1, "#2a1152")])
    ak.glow(im, "#7a4bd8", (0.25, 0.35), (0.35, 0.45), 0.5)
    ak.glow(im, "#2f7fd8", (0.8, 0.7), (0.3, 0.4), 0.45)
    stars(im, rng, 110)
    return im


def room(rng, hue):
    im = ak.vertical_gradient((W, H), [(0, ak.hsl(hue, 0.45, 0.93)), (0.74, ak.hsl(hue, 0.4, 0.85)),
                                       (0.74, "#caa074"), (1, "#a9784a")])
    ak.glow(im, (255, 255, 255), (0.5, 0.4), (0.45, 0.5), 0.6)
    return im


def table(rng, hue):
    im = ak.vertical_gradient((W, H), [(0, ak.hsl(hue, 0.6, 0.92)), (0.7, ak.hsl(hue, 0.5, 0.84)),
                                       (0.7, "#d49a62"), (0.73, "#c0834c"), (1, "#9e6536")])
    ak.glow(im, (255, 255, 255), (0.5, 0.4), (0.45, 0.5), 0.6)
    return im


def stage(rng, hue):
    im = ak.vertical_gradient((W, H), [(0, "#3a0f3f"), (1, "#12051f")])
    ak.glow(im, "#ffe9a8", (0.5, 0.55), (0.38, 0.55), 0.55)
    stars(im, rng, 12)
    return im


def city(rng, hue):
    im = ak.vertical_gradient((W, H), [(0, "#ff9a7a"), (0.55, "#ffd7a1"), (1, "#ffe9c9")])
    d = ImageDraw.Draw(im)
    x = 0
    while x < W:
        bw, bh = rng.uniform(25, 55), rng.uniform(0.18, 0.42) * H
        d.rectangle((x, H - bh, x + bw, H), fill=(120, 86, 130, 120))
        x += bw + rng.uniform(2, 8)
    return im


SCENES = {"soft": soft, "sky": sky, "night": night, "meadow": meadow, "sea": sea, "underwater": underwater,
          "beach": beach, "snow": snow, "desert": desert, "space": space, "room": room, "table": table,
          "stage": stage, "city": city}


def layers_of(picture):
    """A picture's emoji as [(emoji, x, y, size)], fractions of the tile (size: of its height)."""
    if isinstance(picture, str):
        picture = {"emoji": picture}
    if "layers" in picture:
        return [tuple(layer) for layer in picture["layers"]], picture
    items = picture["emoji"].split()
    y = picture.get("y", 0.52)
    if len(items) == 1:
        return [(items[0], 0.5, y, picture.get("size", 0.64))], picture
    size = {2: 0.5, 3: 0.4}.get(len(items), 0.3)
    step = 0.9 / len(items)
    return [(e, 0.05 + step * (i + 0.5), y, picture.get("size", size)) for i, e in enumerate(items)], picture


def render(word, n, picture, seed):
    layers, spec = layers_of(picture)
    rng = random.Random(f"{word}{n}")
    hue = (seed * 47 + n * 83) % 360
    im = SCENES[spec.get("bg", "soft")](rng, hue)
    for text, x, y, size in layers:
        glyph = ak.emoji(text, round(size * H))
        if spec.get("flip"):
            glyph = glyph.transpose(Image.Transpose.FLIP_LEFT_RIGHT)
        ak.paste_with_shadow(im, glyph, (x * W, y * H), blur=max(3, round(size * 14)),
                             offset=(0, max(2, round(size * 12))))
    return im.convert("RGB")


def main(words):
    manifest = json.loads((TOOLS / "pictures.json").read_text(encoding="utf-8"))
    OUT.mkdir(parents=True, exist_ok=True)
    for index, (word, entry) in enumerate(manifest.items()):
        if words and word not in words:
            continue
        pictures = entry["pictures"]
        if len(pictures) != 4:
            sys.exit(f"{word}: {len(pictures)} pictures, want 4")
        for n, picture in enumerate(pictures, start=1):
            render(word, n, picture, index).save(OUT / f"{word}{n}.jpg", quality=QUALITY, optimize=True)


if __name__ == "__main__":
    main(set(sys.argv[1:]))
