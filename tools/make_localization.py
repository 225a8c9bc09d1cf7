#!/usr/bin/python3
"""Writes the localization tables resources/<code>.lproj/Localizable.json (English text as the
key) from tools/translations.json. Usage: /usr/bin/python3 tools/make_localization.py"""
import json
import pathlib
import re
import sys

TOOLS = pathlib.Path(__file__).resolve().parent
RESOURCES = TOOLS.parent / "resources"
LANGUAGES = ["fr", "es", "pt", "de", "nl", "it", "ru"]
FORMAT = re.compile(r"%[@a-zA-Z%]")


def main():
    texts = json.loads((TOOLS / "translations.json").read_text(encoding="utf-8"))
    errors = []
    for english, translations in texts.items():
        for code in LANGUAGES:
            value = translations.get(code, "")
            if not value:
                errors.append(f"{english!r}: no {code} text")
            elif sorted(FORMAT.findall(value)) != sorted(FORMAT.findall(english)):
                errors.append(f"{english!r} ({code}): the format specifiers differ")
    if errors:
        sys.exit("\n".join(errors))
    for code in LANGUAGES:
        table = {english: translations[code] for english, translations in texts.items()}
        folder = RESOURCES / f"{code}.lproj"
        folder.mkdir(parents=True, exist_ok=True)
        (folder / "Localizable.json").write_text(json.dumps(table, ensure_ascii=False, indent=2) + "\n",
                                                 encoding="utf-8")


if __name__ == "__main__":
    main()
