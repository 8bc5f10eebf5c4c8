"""ime/pinyin.tab, .tab.phr and .tab.lx: the PinYin input-method tables.

They are made from Debian's rime-data-pinyin-simp dictionary (derived from
the Android Pinyin IME, Apache-2.0), whose copyright notice is copied beside
them. Every GB2312 character is entered once per reading and every
two-character GB2312 word once per reading; letters a-z are keys 1-26.
Entries are sorted by their packed keys, equal keys heaviest first, so the
likeliest candidate of a reading comes first. Characters are stored as
their GB2312 code (first byte low); words as phrase numbers into the phrase
file. The association file lists, per GB2312 character, the words that
start with it.
"""
import struct
from pathlib import Path

from .errors import SourceError

DIR = "ime"
NAME = "pinyin"
PACKAGE = "rime-data-pinyin-simp"
DICTIONARY = Path("/usr/share/rime-data/pinyin_simp.dict.yaml")
COPYRIGHT = Path(f"/usr/share/doc/{PACKAGE}/copyright")

MAGIC = b"CCEGB\0"
PAGE_SIZE = 10
KEYS = 64
PACKED_KEYS = 10
FIRST_CHARACTER_CODE = 0xA1A1
HEADER_SIZE = 416
# GB2312 characters from 0xB0A1 on, 94 a row, as the association file indexes them.
ASSOC_ROWS, ASSOC_ROW_LENGTH = 0xF8 - 0xB0, 94
ASSOC_BOUNDS = ASSOC_ROWS * ASSOC_ROW_LENGTH + 1


def _missing(path):
    return SourceError(path, None, f"the PinYin tables are made from {path}: install Debian's {PACKAGE} "
                       "(tools/setup.sh does)")


def _gb2312(text):
    """The GB2312 bytes of text when every character has a two-byte code, else None."""
    try:
        data = text.encode("gb2312")
    except UnicodeEncodeError:
        return None
    return data if len(data) == 2 * len(text) and all(b >= 0xA1 for b in data) else None


def read_dictionary(path=DICTIONARY):
    """(text, letters, weight) of each dictionary line after the '...' line."""
    if not path.is_file():
        raise _missing(path)
    lines = path.read_text(encoding="utf-8").split("\n")
    try:
        start = lines.index("...") + 1
    except ValueError:
        raise SourceError(path, None, "no '...' line ends the dictionary's header") from None
    rows = []
    for number, line in enumerate(lines[start:], start + 1):
        if not line.strip() or line.startswith("#"):
            continue
        fields = line.split("\t")
        if len(fields) != 3 or not fields[2].strip().isdigit():
            raise SourceError(path, number, "not 'text TAB syllables TAB weight'")
        letters = fields[1].replace(" ", "")
        if not letters or not all("a" <= c <= "z" for c in letters):
            raise SourceError(path, number, f"syllables '{fields[1]}' are not letters a-z")
        rows.append((fields[0], letters, int(fields[2])))
    return rows


def pack(letters):
    """The two key words of the first ten letters, key 1 in bits 24-29."""
    keys = [ord(c) - ord("a") + 1 for c in letters[:PACKED_KEYS]] + [0] * PACKED_KEYS
    word = lambda ks: sum(k << (24 - 6 * i) for i, k in enumerate(ks))  # noqa: E731
    return word(keys[:5]), word(keys[5:10])


def _entries(rows):
    """Heaviest weight per (text, letters) of the characters and two-character words."""
    best = {}
    for text, letters, weight in rows:
        if len(text) not in (1, 2) or _gb2312(text) is None:
            continue
        key = (text, letters)
        best[key] = max(weight, best.get(key, -1))
    return best


def build(rows):
    """The bytes of the .tab, .tab.phr and .tab.lx files."""
    best = _entries(rows)
    words = sorted({text for text, _ in best if len(text) == 2}, key=lambda t: _gb2312(t))
    phrase_number = {text: n for n, text in enumerate(words)}
    if len(words) >= FIRST_CHARACTER_CODE:
        raise SourceError(DICTIONARY, None, f"{len(words)} phrases do not stay below 0x{FIRST_CHARACTER_CODE:X}")
    entries = []
    for (text, letters), weight in best.items():
        code = phrase_number[text] if len(text) == 2 else int.from_bytes(_gb2312(text), "little")
        entries.append((*pack(letters), -weight, _gb2312(text), code))
    entries.sort()
    if len(entries) >= 1 << 16:
        raise SourceError(DICTIONARY, None, f"{len(entries)} entries do not fit the 16-bit index")
    return _table(entries, len(words) + 1), _phrases(words), _associations(words, phrase_number)


def _table(entries, phrase_count):
    first = [len(entries)] * KEYS
    for index in range(len(entries) - 1, -1, -1):
        first[entries[index][0] >> 24 & 0x3F] = index
    for key in range(KEYS - 2, -1, -1):  # keys without entries start where the next key starts
        first[key] = min(first[key], first[key + 1])
    key_map = bytearray(128)
    key_names = bytearray(KEYS)
    for i in range(26):
        key_map[ord("a") + i] = i + 1
        key_names[i + 1] = ord("a") + i
    header = (MAGIC + NAME.encode().ljust(24, b"\0") + "拼音".encode("gb2312").ljust(16, b"\0")
              + b"a-z".ljust(17, b"\0") + b"\0" + struct.pack("<ii", 0, 0)
              + struct.pack("<ii", PAGE_SIZE, len(entries)) + bytes(key_map) + bytes(key_names)
              + struct.pack(f"<{KEYS}H", *first) + struct.pack("<i", phrase_count) + bytes(12))
    assert len(header) == HEADER_SIZE
    body = b"".join(struct.pack("<IIHxx", w1, w2, code) for w1, w2, _, _, code in entries)
    return header + body


def _phrases(words):
    """A count, then len(words) + 1 offsets (the last ends the last phrase), then the texts."""
    texts = [_gb2312(w) for w in words]
    offsets, at = [], 0
    for t in texts:
        offsets.append(at)
        at += len(t)
    offsets.append(at)
    return struct.pack(f"<I{len(offsets)}I", len(words), *offsets) + b"".join(texts)


def _associations(words, phrase_number):
    lists = [[] for _ in range(ASSOC_BOUNDS - 1)]
    for word in words:
        b0, b1 = _gb2312(word)[:2]
        if 0xB0 <= b0 < 0xB0 + ASSOC_ROWS and 0xA1 <= b1 < 0xA1 + ASSOC_ROW_LENGTH:
            lists[(b0 - 0xB0) * ASSOC_ROW_LENGTH + b1 - 0xA1].append(phrase_number[word])
    bounds, at = [], 0
    for numbers in lists:
        bounds.append(at)
        at += len(numbers)
    bounds.append(at)
    flat = [n for numbers in lists for n in numbers]
    return struct.pack(f"<{len(bounds)}I{len(flat)}I", *bounds, *flat)


def files(sources):
    del sources  # the dictionary comes from the system's package
    if not COPYRIGHT.is_file():
        raise _missing(COPYRIGHT)
    table, phrases, associations = build(read_dictionary())
    base = f"{DIR}/{NAME}.tab"
    return [(base, table), (base + ".phr", phrases), (base + ".lx", associations),
            (f"{DIR}/{NAME}.copyright", COPYRIGHT.read_bytes())]
