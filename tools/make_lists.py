#!/usr/bin/python3
"""Writes the answer lists and alphabets (resources/lists/*.txt) from tools/words.tsv and
tools/words_qmt.txt. Run from anywhere: /usr/bin/python3 tools/make_lists.py"""
import pathlib
import sys

from lettering import ALPHABET_SIZES, LANGUAGES, LATIN, Language, encode

TOOLS = pathlib.Path(__file__).resolve().parent
LISTS = TOOLS.parent / "resources" / "lists"
PUZZLES = 125


def read_rows(path):
    lines = [l for l in path.read_text(encoding="utf-8").splitlines() if l and not l.startswith("#")]
    header = lines[0].split("\t")
    return [dict(zip(header, l.split("\t"))) for l in lines[1:]]


def write(name, entries):
    (LISTS / f"{name}.txt").write_text(",".join(entries), encoding="ascii")


def main():
    rows = read_rows(TOOLS / "words.tsv")
    if len(rows) != PUZZLES:
        sys.exit(f"words.tsv: {len(rows)} puzzles, want {PUZZLES}")
    LISTS.mkdir(parents=True, exist_ok=True)
    errors = []
    for language in LANGUAGES:
        entries = []
        for row in rows:
            try:
                entries.append(encode(row[language.column], language))
            except (ValueError, KeyError) as e:
                errors.append(f"{row['en']}: {e}")
        if len(set(entries)) != len(entries):
            errors.append(f"{language.code}: repeated entries")
        write(language.list_name, entries)
        if len(set(language.alphabet)) != ALPHABET_SIZES[language.code]:
            errors.append(f"{language.alphabet_name}: {len(language.alphabet)} letters")
        write(language.alphabet_name, language.alphabet)

    english = Language("en", "en", "q_qmt", "", LATIN)
    second = [l.strip() for l in (TOOLS / "words_qmt.txt").read_text().splitlines()
              if l.strip() and not l.startswith("#")]
    played = {row["en"] for row in rows}
    if len(second) != PUZZLES or len(set(second)) != PUZZLES or played & set(second):
        errors.append(f"words_qmt.txt: want {PUZZLES} distinct words not in words.tsv")
    try:
        write("q_qmt", [encode(w, english) for w in second])
    except ValueError as e:
        errors.append(f"words_qmt.txt: {e}")
    if errors:
        sys.exit("\n".join(errors))


if __name__ == "__main__":
    main()
