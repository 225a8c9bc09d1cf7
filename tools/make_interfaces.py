#!/usr/bin/python3
"""Writes the interface files (resources/interfaces/<name>.json for phones and
<name>~ipad.json for tablets). The game shows their texts through the localization tables;
this script refuses texts that a table lacks and translated titles too wide for their button. The phone files are laid out for the 480-point phone; the
screens' own tall-phone step moves and stretches their named controls on the 568-point one,
and controls that it does not move are placed so that both heights look right.
Usage: /usr/bin/python3 tools/make_interfaces.py"""
import json
import pathlib
import sys

from PIL import ImageFont

TOOLS = pathlib.Path(__file__).resolve().parent
RESOURCES = TOOLS.parent / "resources"
OUT = RESOURCES / "interfaces"
LANGUAGES = ["fr", "es", "pt", "de", "nl", "it", "ru"]
BOLD_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"

PHONE = (320, 460)
TABLET = (768, 1004)
ROOT_COLOUR = "#1d0f52"
CLEAR = "#00000000"
WHITE = "#ffffff"

# Pack buttons show the amount beside a pile of coins, so their titles need no translation.
PACKS = [("Button350Coins", "350", "$0.99"), ("Button750Coins", "750", "$1.99"),
         ("Button2500Coins", "2250", "$4.99"), ("Button6000Coins", "5000", "$9.99"),
         ("Button15000Coins", "12000", "$19.99"), ("Button90000Coins", "72000", "$99.99")]
HINTS = [("revealLetterbutton", "Reveal a letter", "hint-reveal.png"),
         ("removeSomeLetterButton", "Remove letters", "hint-remove.png"),
         ("shuffleButton", "Shuffle", "hint-shuffle.png"),
         ("revealWordButton", "Reveal the word", "hint-word.png")]
DISCLAIMER = "Four pictures, one word: tap the letters to spell it and earn coins for every answer."


def root(size, subviews, background=ROOT_COLOUR):
    return {"view": {"class": "View", "frame": [0, 0, *size], "background": background, "subviews": subviews}}


def image(frame, name, **kw):
    return {"class": "ImageView", "frame": list(frame), "image": name, **kw}


def label(frame, text, size, colour=WHITE, **kw):
    return {"class": "Label", "frame": list(frame), "text": text, "textColor": colour, "fontSize": size,
            "bold": True, "align": "center", **kw}


def button(frame, title, size, background=None, room=None, **kw):
    """`room`: the width the title may take in any language (the art's icons stand beside it)."""
    b = {"class": "Button", "frame": list(frame), "title": title, "fontSize": size, "bold": True,
         "titleColor": WHITE, "_room": room if room is not None else frame[2] - 24}
    if background:
        b["backgroundImage"] = background
    b.update(kw)
    return b


# Home screen. The top bar (0 to 42, or 93 on the tablet) is made by the screen itself.

def home(tablet):
    if tablet:
        # The phone's layout at 2.1 times its size, from below the taller bar down to the foot.
        return root(TABLET, [
            image((0, 0, 768, 1004), "bg-home.jpg", id="homeBackground"),
            image((82, 122, 604, 103), "logo.png", id="logo"),
            image((195, 244, 378, 227), "home-hero.png", id="hero"),
            button((153, 500, 462, 130), "Play", 52, "button-play.png", room=226, outlet="playButton_qmo",
                   action="buttonPushed"),
            button((100, 656, 568, 101), "Invite Friends", 29, room=356, outlet="freeCoins", action="test"),
            label((90, 778, 588, 172), DISCLAIMER, 27, "#d9ccff", outlet="disclaimerLabe", lines=4),
        ])
    return root(PHONE, [
        # 548 high, so the tall phone's extra 88 points are covered too.
        image((0, 0, 320, 548), "bg-home.jpg", id="homeBackground"),
        image((16, 56, 288, 49), "logo.png", id="logo"),
        image((70, 114, 180, 108), "home-hero.png", id="hero"),
        button((50, 236, 220, 62), "Play", 25, "button-play.png", room=108, outlet="playButton_qmo",
               action="buttonPushed"),
        button((25, 310, 270, 48), "Invite Friends", 14, room=170, outlet="freeCoins", action="test"),
        label((20, 368, 280, 82), DISCLAIMER, 13, "#d9ccff", outlet="disclaimerLabe", lines=4),
    ])


# Puzzle screen. The screen makes the pictures (y 41 to 265, or 305 on the tall phone), the
# small buttons, the answer slots and the keys itself; the file gives the background, the hint
# labels, the wrong-answer picture and the hint panel.

def puzzle(tablet):
    size = TABLET if tablet else PHONE
    hint_size, hint_font = ((40, 40), 28) if tablet else ((22, 22), 16)
    hints = [label((0, 0, *hint_size), "", hint_font, "#22e36b", outlet=f"hint{n}", tag=104 + n)
             for n in range(1, 13)]
    if tablet:
        wrong = image((184, 682, 400, 104), "wrong.png", outlet="answerwrong", hidden=True)
        panel = [
            image((234, 90, 300, 195), "hint-header.png", outlet="helperImage",
                  subviews=[label((0, 150, 300, 44), "Need a hint?", 30, minFontSize=18, id="hintPanelTitle")]),
        ] + [hint_button((134, 320 + 100 * i, 500, 84), title, 28, art, outlet, i + 1, (96, 0, 260, 80))
             for i, (outlet, title, art) in enumerate(HINTS)] + [
            button((284, 760, 200, 64), "Cancel", 26, "button-red.png", outlet="cancelButton", action="cancel1:")]
    else:
        wrong = image((60, 305, 200, 52), "wrong.png", outlet="answerwrong", hidden=True)
        panel = [
            image((60, 12, 200, 130), "hint-header.png", outlet="helperImage",
                  subviews=[label((0, 100, 200, 28), "Need a hint?", 18, minFontSize=11, id="hintPanelTitle")]),
        ] + [hint_button((20, 158 + 56 * i, 280, 48), title, 16, art, outlet, i + 1, (54, 0, 146, 46))
             for i, (outlet, title, art) in enumerate(HINTS)] + [
            button((95, 392, 130, 40), "Cancel", 16, "button-red.png", outlet="cancelButton", action="cancel1:")]
    return root(size, [
        image((0, 0, *size), "bg-puzzle.jpg", outlet="background"),
        *hints,
        wrong,
        {"class": "View", "frame": [0, 0, *size], "background": "#0e0730eb", "outlet": "takehintview",
         "hidden": True, "subviews": panel},
    ])


def hint_button(frame, title, size, art, outlet, tag, title_frame):
    """A hint of the panel: its title stands left-aligned beside the icon (and shrinks to fit
    before it reaches the cost on the right). The button itself is clear and holds the art at
    its own size, so when the tall phone makes the button taller the art is not stretched and
    the title stays centred on it."""
    w, h = frame[2], frame[3]
    return {"class": "Button", "frame": list(frame), "outlet": outlet, "tag": tag, "action": "takehint:",
            "subviews": [image((0, 0, w, h), art, id=f"{outlet}Art"),
                         label(title_frame, title, size, align="left", minFontSize=size * 0.6,
                               id=f"{outlet}Title")]}


# Level-complete screen: the solved word's labels (tags 300 to 311) fly from the reward to
# y 137 (167 on the tall phone, 299 on the tablet), 22 (50) points apart. The reward stays
# below the word's plate on both phone heights (the plate moves down with `thewordwas`).

def complete(tablet):
    if tablet:
        letters = [label((361, 500, 46, 56), "", 40, tag=300 + k) for k in range(12)]
        return root(TABLET, [
            image((0, 0, 768, 1004), "bg-complete.jpg", outlet="background"),
            image((164, 50, 440, 94), "ribbon.png", id="levelRibbon"),
            label((204, 58, 360, 62), "", 34, outlet="challengefriendlabel", minFontSize=20),
            label((0, 220, 768, 50), "The word was", 30, "#ffe7a3", outlet="thewordwas", minFontSize=18,
                  subviews=[image((81, 62, 606, 86), "word-plate.png", id="wordPlate")]),
            image((234, 400, 300, 240), "reward1.png", outlet="image"),
            *letters,
            button((159, 690, 450, 92), "Invite Friends", 32, "button-blue.png", id="inviteButton", action="test:"),
            button((159, 806, 450, 100), "Continue", 38, "button-green.png", outlet="continueButton",
                   action="back:"),
        ])
    letters = [label((149, 250, 22, 26), "", 20, tag=300 + k) for k in range(12)]
    return root(PHONE, [
        image((0, 0, 320, 460), "bg-complete.jpg", outlet="background"),
        image((30, 20, 260, 56), "ribbon.png", id="levelRibbon"),
        label((44, 24, 232, 40), "", 20, outlet="challengefriendlabel", minFontSize=12),
        label((0, 92, 320, 30), "The word was", 17, "#ffe7a3", outlet="thewordwas", minFontSize=11,
              subviews=[image((16, 40, 288, 40), "word-plate.png", id="wordPlate")]),
        image((72, 198, 176, 140), "reward1.png", outlet="image"),
        *letters,
        button((50, 344, 220, 46), "Invite Friends", 16, "button-blue.png", id="inviteButton", action="test:"),
        button((50, 400, 220, 50), "Continue", 20, "button-green.png", outlet="continueButton", action="back:"),
    ])


# Coin shop: six packs in a column; on the tall phone each grows by 10 points and moves down
# 10 more than the one above it. Each pack is a clear button holding its art, amount, coins
# and price at the art's own size, so the growth only adds room below the art.

SHOP = {  # per device: pack frame (x, y, width, height, y step), title font, icon and price frames...
    False: dict(pack=(15, 108, 290, 44, 50), font=20, icon=(9, 4, 42, 36), price=(210, 3, 72, 36), price_font=15,
                title=(64, 4, 192, 80), heading=(-64, 60, 320, 26), heading_font=19,
                cancel=(95, 412, 130, 40), cancel_font=16),
    True: dict(pack=(104, 180, 560, 88, 104), font=36, icon=(18, 8, 82, 72), price=(400, 6, 144, 70), price_font=28,
               title=(204, 20, 360, 150), heading=(-100, 108, 560, 40), heading_font=32,
               cancel=(284, 840, 200, 66), cancel_font=28),
}


def shop(tablet):
    d = SHOP[tablet]
    x, y, w, h, step = d["pack"]
    packs = [{"class": "Button", "frame": [x, y + step * i, w, h], "outlet": outlet, "tag": i + 1,
              "action": "purchase", "subviews": [
                  image((0, 0, w, h), "pack-button.png", id=f"packArt{i + 1}"),
                  label((0, 0, w, h), amount, d["font"], id=f"packAmount{i + 1}"),
                  image(d["icon"], f"pack{i + 1}.png", id=f"packIcon{i + 1}"),
                  label(d["price"], price, d["price_font"], id=f"packPrice{i + 1}")]}
             for i, (outlet, amount, price) in enumerate(PACKS)]
    size = TABLET if tablet else PHONE
    return root(size, [
        image((0, 0, *size), "bg-shop.jpg", outlet="BackgroundImage"),
        image(d["title"], "shop-title.png", outlet="TitleImage",
              subviews=[label(d["heading"], "Get more coins", d["heading_font"], minFontSize=d["heading_font"] * 0.6,
                              id="shopTitle")]),
        *packs,
        # Nothing reads or moves this outlet; it stays hidden.
        button((0, 0, 1, 1), "", 10, outlet="Button30000Coins", hidden=True),
        button(d["cancel"], "Cancel", d["cancel_font"], "button-red.png", outlet="ButtonCancel", action="cancel"),
    ])


def picker(tablet):
    size = TABLET if tablet else PHONE
    return root(size, [{"class": "TableView", "frame": [0, 0, *size], "background": WHITE, "outlet": "table"}],
                background="#f4f0ff")


FILES = {"ViewController": home, "mainscreen_qmo": puzzle, "questions": complete, "inappclasses": shop,
         "DetailViewController": picker}


def dumps(value, indent=0):
    """JSON with one control per line group and frames kept on one line."""
    pad = "  " * indent
    if isinstance(value, dict):
        if "class" in value:
            simple = {k: v for k, v in value.items() if k != "subviews"}
            text = json.dumps(simple, ensure_ascii=False)
            if "subviews" not in value:
                return text
            inner = ",\n".join(pad + "  " + dumps(v, indent + 1) for v in value["subviews"])
            return text[:-1] + ', "subviews": [\n' + inner + "\n" + pad + "]}"
        items = ",\n".join(f'{pad}  {json.dumps(k)}: {dumps(v, indent + 1)}' for k, v in value.items())
        return "{\n" + items + "\n" + pad + "}"
    return json.dumps(value, ensure_ascii=False)


def strip_rooms(node):
    node.pop("_room", None)
    for sub in node.get("subviews", []):
        strip_rooms(sub)


def translated_faults(node, texts, where):
    """The interface texts (the game shows them through the localization tables) that some
    language lacks, and the translated button titles too wide for their button."""
    faults = []
    for key in ("title", "text"):
        english = node.get(key, "")
        if not any(c.isalpha() for c in english):  # amounts and prices stay as they are
            continue
        for code in LANGUAGES:
            local = texts.get(english, {}).get(code)
            if not local:
                faults.append(f"{where}: no {code} text for {english!r}")
            elif key == "title":
                width = ImageFont.truetype(BOLD_FONT, round(node["fontSize"] * 10)).getlength(local) / 10
                if width > node["_room"]:
                    faults.append(f"{where}: {local!r} is {width:.0f} points wide, room {node['_room']}")
    for sub in node.get("subviews", []):
        faults += translated_faults(sub, texts, where)
    return faults


def main():
    texts = json.loads((TOOLS / "translations.json").read_text(encoding="utf-8"))
    OUT.mkdir(parents=True, exist_ok=True)
    faults = []
    for name, make in FILES.items():
        for suffix, tablet in (("", False), ("~ipad", True)):
            file = f"{name}{suffix}.json"
            doc = make(tablet)
            faults += translated_faults(doc["view"], texts, file)
            strip_rooms(doc["view"])
            text = dumps(doc) + "\n"
            assert json.loads(text) == doc
            (OUT / file).write_text(text, encoding="utf-8")
    if faults:
        sys.exit("\n".join(faults))


if __name__ == "__main__":
    main()
