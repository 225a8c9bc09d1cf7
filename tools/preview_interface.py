#!/usr/bin/python3
"""Review aid: draws an interface file roughly as the game does (images stretched to their
frames, titles and texts centred in DejaVu Sans Bold), at twice the point size. Controls the
screen makes in code are not drawn. `--tall` applies the tall-phone changes of the screen;
`--show ID` draws a hidden view and its subviews (the hint panel, say).
`--lang CODE` draws the translated copy of resources/CODE.lproj.
Usage: /usr/bin/python3 tools/preview_interface.py NAME[~ipad] OUT.png [--tall] [--lang CODE] [--show ID ...]"""
import json
import pathlib
import sys

from PIL import Image, ImageDraw

import artkit as ak

TOOLS = pathlib.Path(__file__).resolve().parent
RESOURCES = TOOLS.parent / "resources"
SCALE = 2

# (outlet, dy, dh, absolute y or None, absolute height or None) applied on the 568-point phone.
TALL = {
    "ViewController": [("disclaimerLabe", 0, 88, None, None), ("playButton_qmo", 30, 10, None, None),
                       ("freeCoins", 30, 10, None, None)],
    "mainscreen_qmo": [("takehintview", 0, 0, None, 548), ("background", 0, 0, 0, 548),
                       ("helperImage", 20, 0, None, None), ("revealLetterbutton", 35, 10, None, None),
                       ("removeSomeLetterButton", 45, 10, None, None), ("shuffleButton", 55, 10, None, None),
                       ("revealWordButton", 65, 10, None, None), ("cancelButton", 85, 0, None, None),
                       ("answerwrong", 0, 0, 330, None)],
    "questions": [("background", 0, 0, 0, 548), ("continueButton", 55, 0, None, None),
                  ("thewordwas", 25, 0, None, None)],
    "inappclasses": [("BackgroundImage", 0, 0, 0, 548), ("TitleImage", 10, 0, None, None)] + [
        (name, 20 + 10 * i, 10, None, None) for i, name in enumerate(
            ["Button350Coins", "Button750Coins", "Button2500Coins", "Button6000Coins", "Button15000Coins",
             "Button90000Coins"])] + [("ButtonCancel", 90, 0, None, None)],
}


def colour(hex_text):
    return ak.rgba(ak.rgb(hex_text))


def draw_text(im, box, text, size, fill, align="center", lines=1):
    font = ak.font(round(size * SCALE))
    d = ImageDraw.Draw(im)
    words, rows = text.split(), []
    if lines == 1:
        rows = [text]
    else:
        row = ""
        for w in words:
            trial = (row + " " + w).strip()
            if d.textlength(trial, font=font) > box[2] - box[0] and row:
                rows.append(row)
                row = w
            else:
                row = trial
        rows.append(row)
        rows = rows[:lines]
    height = size * SCALE * 1.2
    y = (box[1] + box[3]) / 2 - height * len(rows) / 2
    for r in rows:
        width = d.textlength(r, font=font)
        x = {"left": box[0], "right": box[2] - width}.get(align, (box[0] + box[2] - width) / 2)
        d.text((x, y), r, font=font, fill=fill)
        y += height


def draw(im, node, origin, show):
    if node.get("hidden") and node.get("id", node.get("outlet")) not in show:
        return
    x, y, w, h = node["frame"]
    x0, y0 = origin[0] + x * SCALE, origin[1] + y * SCALE
    box = (round(x0), round(y0), round(x0 + w * SCALE), round(y0 + h * SCALE))
    if "background" in node and box[2] > box[0] and box[3] > box[1]:
        layer = Image.new("RGBA", (box[2] - box[0], box[3] - box[1]), colour(node["background"]))
        im.alpha_composite(layer, box[:2])
    for key in ("backgroundImage", "image"):
        if key in node and w > 0 and h > 0:
            with Image.open(RESOURCES / "images" / node[key]) as pic:
                im.alpha_composite(pic.convert("RGBA").resize((box[2] - box[0], box[3] - box[1]), Image.LANCZOS),
                                   box[:2])
    if node["class"] == "Button" and node.get("title"):
        draw_text(im, box, node["title"], node.get("fontSize", 15), colour(node.get("titleColor", "#ffffff")))
    if node["class"] == "Label" and node.get("text"):
        draw_text(im, box, node["text"], node.get("fontSize", 17), colour(node.get("textColor", "#000000")),
                  node.get("align", "left"), node.get("lines", 1))
    for sub in node.get("subviews", []):
        draw(im, sub, (x0, y0), show)


def apply_tall(node, changes):
    for sub in node.get("subviews", []):
        for name, dy, dh, ay, ah in changes:
            if sub.get("outlet") == name:
                f = sub["frame"]
                f[1] = ay if ay is not None else f[1] + dy
                f[3] = ah if ah is not None else f[3] + dh
        apply_tall(sub, changes)


def main(argv):
    name, out = argv[0], argv[1]
    tall = "--tall" in argv
    show = set(argv[argv.index("--show") + 1:]) if "--show" in argv else set()
    folder = RESOURCES / (f"{argv[argv.index('--lang') + 1]}.lproj" if "--lang" in argv else "interfaces")
    doc = json.loads((folder / f"{name}.json").read_text(encoding="utf-8"))["view"]
    if tall:
        doc["frame"][3] = 548
        apply_tall(doc, TALL.get(name, []))
    im = Image.new("RGBA", (doc["frame"][2] * SCALE, doc["frame"][3] * SCALE), (0, 0, 0, 255))
    draw(im, doc, (-doc["frame"][0] * SCALE, -doc["frame"][1] * SCALE), show)
    im.convert("RGB").save(out)


if __name__ == "__main__":
    main(sys.argv[1:])
