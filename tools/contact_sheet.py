#!/usr/bin/python3
"""Review aid: puts the four pictures of each puzzle in a row, with the answer beside them.
Usage: /usr/bin/python3 tools/contact_sheet.py OUT.png FIRST COUNT   (FIRST counts from 0)"""
import pathlib
import sys

from PIL import Image, ImageDraw

import artkit as ak

TOOLS = pathlib.Path(__file__).resolve().parent
PICTURES = TOOLS.parent / "resources" / "pictures"


def main(out, first, count):
    words = [l.split("\t")[0] for l in (TOOLS / "words.tsv").read_text(encoding="utf-8").splitlines()
             if l and not l.startswith("#")][1:][first:first + count]
    tw, th, label = 208, 150, 150
    sheet = Image.new("RGB", (label + 4 * (tw + 4), len(words) * (th + 4)), (40, 40, 48))
    draw = ImageDraw.Draw(sheet)
    for row, word in enumerate(words):
        y = row * (th + 4)
        draw.text((8, y + th // 2 - 10), f"{first + row + 1}. {word}", font=ak.font(18), fill=(255, 255, 255))
        for n in range(4):
            with Image.open(PICTURES / f"{word}{n + 1}.jpg") as im:
                sheet.paste(im.resize((tw, th), Image.LANCZOS), (label + n * (tw + 4), y))
    sheet.save(out)


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]), int(sys.argv[3]))
