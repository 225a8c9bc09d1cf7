"""The game's letters: placeholder symbols, languages and alphabets.

Answer lists and alphabet files are plain ASCII. A letter outside ASCII is written as one
placeholder symbol (or, as a key title only, a doubled one); the game shows the display letter
instead. This module is shared by the list, key and check tools so they agree on every letter.
"""
import unicodedata

# (symbol, display letter), in lookup order: the first row whose symbol matches wins.
PLACEHOLDERS = [
    ("@", "È"), ("$", "É"), ("$$", "Ã"), ("%%", "Á"), ("&&", "Ç"), ("**", "É"), ("++", "Ó"),
    ("%", "Ä"), ("&", "ß"), ("*", "Ö"), ("+", "Ü"),
    ("0", "Л"), ("1", "Б"), ("2", "Г"), ("3", "Д"), ("4", "Ё"), ("5", "Ж"), ("6", "З"),
    ("7", "И"), ("8", "Й"), ("9", "К"), ("#", "П"), ("^", "У"), ("(", "Ф"), (")", "Ц"),
    ("*", "Ч"), ("<", "Ш"), (">", "Щ"), ("?", "Ъ"), ("_", "Ы"), ("-", "Ь"), ("!", "Э"),
    ("+", "Ю"), ("=", "Я"),
]
CYRILLIC_ROWS = PLACEHOLDERS[11:]
TWO_SYMBOL_CODES = [s for s, _ in PLACEHOLDERS if len(s) == 2]

# Lower-case letters of the Latin-script languages that have a one-symbol placeholder.
LATIN_SYMBOLS = {"è": "@", "é": "$", "ä": "%", "ß": "&", "ö": "*", "ü": "+"}

# Russian: every letter with a placeholder uses it; the ten letters without one are written
# with the Latin letter that looks the same, so the game's upper-casing shows them right.
CYRILLIC_SYMBOLS = {letter.lower(): symbol for symbol, letter in CYRILLIC_ROWS}
CYRILLIC_SYMBOLS.update({"а": "a", "в": "b", "е": "e", "м": "m", "н": "h", "о": "o",
                         "р": "p", "с": "c", "т": "t", "х": "x"})

LATIN = [chr(c) for c in range(ord("a"), ord("z") + 1)]
RUSSIAN_ORDER = "абвгдеёжзийклмнопрстуфхцчшщъыьэюя"


class Language:
    def __init__(self, code, column, list_name, alphabet_name, alphabet):
        self.code, self.column = code, column
        self.list_name, self.alphabet_name = list_name, alphabet_name
        self.alphabet = alphabet


LANGUAGES = [
    Language("en", "en", "q_eng", "a_eng", LATIN),
    Language("fr", "fr", "q_french", "a_french", LATIN + ["@", "$"]),
    # Spanish trades the rare W for É, which Spanish words need far more often.
    Language("es", "es", "q_spanish", "a_spanish", [c for c in LATIN if c != "w"] + ["$"]),
    Language("pt", "pt", "q_portugese", "a_portugese", LATIN + ["$", "$$", "%%", "&&", "++"]),
    Language("de", "de", "q_german", "a_german", LATIN + ["%", "*", "+", "&"]),
    Language("nl", "nl", "q_dutch", "a_dutch", LATIN),
    Language("it", "it", "q_italian", "a_italian", LATIN),
    Language("ru", "ru", "q_russian", "a_russian", [CYRILLIC_SYMBOLS[c] for c in RUSSIAN_ORDER]),
]
ALPHABET_SIZES = {"en": 26, "fr": 28, "es": 26, "pt": 31, "de": 30, "nl": 26, "it": 26, "ru": 33}
MIN_LENGTH, MAX_LENGTH = 3, 12


def display_letter(symbol, russian=False):
    """The letter a key titled `symbol` shows. Russian keys read the shared symbols (* and +)
    as their Cyrillic letters and the ten look-alike Latin letters as Cyrillic ones."""
    if russian:
        for cyr, sym in CYRILLIC_SYMBOLS.items():
            if sym == symbol:
                return cyr.upper()
    for sym, letter in PLACEHOLDERS:
        if sym == symbol:
            return letter
    return symbol.upper()


def encode(word, language):
    """`word` in natural spelling to the ASCII entry of `language`; ValueError if it cannot be
    written with the language's alphabet."""
    out = []
    for ch in word.lower():
        if language.code == "ru":
            if ch not in CYRILLIC_SYMBOLS:
                raise ValueError(f"{word!r}: {ch!r} is not a Russian letter")
            out.append(CYRILLIC_SYMBOLS[ch])
        elif ch in LATIN_SYMBOLS:
            out.append(LATIN_SYMBOLS[ch])
        else:
            base = "".join(c for c in unicodedata.normalize("NFD", ch) if not unicodedata.combining(c))
            if len(base) != 1 or not ("a" <= base <= "z"):
                raise ValueError(f"{word!r}: {ch!r} has no plain Latin letter")
            out.append(base)
    entry = "".join(out)
    check_entry(entry, language)
    return entry


def check_entry(entry, language):
    if not MIN_LENGTH <= len(entry) <= MAX_LENGTH:
        raise ValueError(f"{entry!r}: {len(entry)} characters, want {MIN_LENGTH} to {MAX_LENGTH}")
    for code in TWO_SYMBOL_CODES:
        if code in entry:
            raise ValueError(f"{entry!r}: holds the two-symbol code {code!r}")
    missing = sorted(set(c for c in entry if c not in language.alphabet))
    if missing:
        raise ValueError(f"{entry!r} ({language.code}): {missing} not in the alphabet")
