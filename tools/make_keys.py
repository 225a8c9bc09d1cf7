#!/usr/bin/python3
"""Draws the letter keys: resources/keys/<title>.png for every alphabet entry, and
resources/ru.lproj/<title>.png with the Russian letter for every Russian entry (the symbols
* and + are Ö and Ü in German but Ч and Ю in Russian). Usage: /usr/bin/python3 tools/make_keys.py"""
import pathlib

from PIL import Image

import artkit as ak
from lettering import LANGUAGES, display_letter

TOOLS = pathlib.Path(__file__).resolve().parent
RESOURCES = TOOLS.parent / "resources"
SIZE = 156

SIDE = "#c9a878"
FACE_TOP, FACE_BOTTOM = "#fffdf7", "#f1dfbd"
INK = "#3a2a70"


def key_face(letter):
    s = SIZE * ak.SUPER
    im = Image.new("RGBA", (s, s), (0, 0, 0, 0))
    m = 7 * ak.SUPER
    radius = 26 * ak.SUPER
    body = ak.rounded_mask((s, s), radius, (m, m + 4 * ak.SUPER, s - m, s - m // 2))
    shadow = Image.new("RGBA", (s, s), (20, 8, 50, 0))
    shadow.putalpha(body.point(lambda v: v * 0.45))
    from PIL import ImageFilter
    im.alpha_composite(shadow.filter(ImageFilter.GaussianBlur(5 * ak.SUPER)))
    side = ak.rounded_mask((s, s), radius, (m, m, s - m, s - m - 2 * ak.SUPER))
    ak.fill(im, side, ak.vertical_gradient((s, s), [(0, "#e3c99c"), (1, SIDE)]))
    face_box = (m + 3 * ak.SUPER, m + 3 * ak.SUPER, s - m - 3 * ak.SUPER, s - m - 14 * ak.SUPER)
    face = ak.rounded_mask((s, s), radius - 4 * ak.SUPER, face_box)
    ak.fill(im, face, ak.vertical_gradient((s, s), [(0.05, FACE_TOP), (0.85, FACE_BOTTOM)]))
    gloss_box = (face_box[0] + 6 * ak.SUPER, face_box[1] + 4 * ak.SUPER,
                 face_box[2] - 6 * ak.SUPER, face_box[1] + (face_box[3] - face_box[1]) * 0.45)
    gloss = ak.rounded_mask((s, s), radius - 10 * ak.SUPER, tuple(round(v) for v in gloss_box))
    ak.fill(im, gloss.point(lambda v: v * 0.55), "#ffffff")

    glyph = ak.text_image(letter, 86 * ak.SUPER, INK)
    box = glyph.getbbox()
    glyph = glyph.crop(box)
    centre = ((face_box[0] + face_box[2]) / 2, (face_box[1] + face_box[3]) / 2 + 1 * ak.SUPER)
    ak.paste_centred(im, glyph, centre)
    return ak.downsample(im, (SIZE, SIZE))


def main():
    keys = RESOURCES / "keys"
    russian = RESOURCES / "ru.lproj"
    keys.mkdir(parents=True, exist_ok=True)
    russian.mkdir(parents=True, exist_ok=True)
    titles = []
    for language in LANGUAGES:
        titles += [t for t in language.alphabet if t not in titles]
    for title in titles:
        key_face(display_letter(title)).save(keys / f"{title}.png", optimize=True)
    for title in next(l for l in LANGUAGES if l.code == "ru").alphabet:
        key_face(display_letter(title, russian=True)).save(russian / f"{title}.png", optimize=True)


if __name__ == "__main__":
    main()
