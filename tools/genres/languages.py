"""The languages the toolkit knows and the charsets their texts are written in.

The first two languages' captions live in the layout, in caption order:
position n is the caption line "_cap<n>" and the window caption
"caption_lang<n>". Every other language reads its texts from a string file
named by its index. The table's order, codes and charsets are the toolkit's.
"""
from dataclasses import dataclass


@dataclass(frozen=True)
class Charset:
    name: str       # the toolkit's canonical name
    codec: str      # the Python codec that writes it
    multibyte: bool  # served by the multi-byte device-font list


CHARSETS = {c.name: c for c in (
    Charset("ISO8859-1", "latin-1", False),
    Charset("ISO8859-2", "iso8859_2", False),
    Charset("ISO8859-4", "iso8859_4", False),
    Charset("ISO8859-5", "iso8859_5", False),
    Charset("ISO8859-7", "iso8859_7", False),
    Charset("ISO8859-8", "iso8859_8", False),
    Charset("ISO8859-9", "iso8859_9", False),
    Charset("ISO8859-11", "iso8859_11", False),
    Charset("UTF-8", "utf-8", True),
    Charset("GB2312-0", "gb2312", True),
    Charset("JISX0208-1", "shift_jis", True),
    Charset("EUC-KR", "euc_kr", True),
    Charset("BIG5", "big5", True),
)}

# Bytes whose meaning the toolkit takes from an older edition of the charset
# than Python's codec: a text must not use them.
_READ_DIFFERENTLY = {
    "ISO8859-7": {0xA1, 0xA2, 0xA4, 0xA5, 0xAA},
}


@dataclass(frozen=True)
class Language:
    index: int
    code: int
    charset: str
    tag: str    # the sources' name for it (caption.<tag>, lang/<tag>.lang); "" when it has none
    name: str   # in English, for messages

    @property
    def codec(self):
        return CHARSETS[self.charset].codec

    def encode(self, text):
        """The text in the language's charset; UnicodeEncodeError names the first character it cannot hold."""
        data = text.encode(self.codec)
        odd = _READ_DIFFERENTLY.get(self.charset, set())
        for position, byte in enumerate(data):
            if byte in odd:
                start = len(data[:position].decode(self.codec))
                raise UnicodeEncodeError(self.codec, text, start, start + 1, "read differently by the toolkit")
        return data


LANGUAGES = (
    Language(0, 1, "ISO8859-1", "en", "English"),
    Language(1, 2, "GB2312-0", "zh", "Simplified Chinese"),
    Language(2, 20, "ISO8859-5", "ru", "Russian"),
    Language(3, 21, "ISO8859-5", "bg", "Bulgarian"),
    Language(4, 25, "ISO8859-2", "hu", "Hungarian"),
    Language(5, 32, "ISO8859-7", "el", "Greek"),
    Language(6, 33, "ISO8859-1", "de", "German"),
    Language(7, 34, "ISO8859-9", "it", "Italian"),
    Language(8, 39, "ISO8859-2", "cs", "Czech"),
    Language(9, 59, "ISO8859-2", "sk", "Slovak"),
    Language(10, 41, "ISO8859-1", "fr", "French"),
    Language(11, 42, "ISO8859-2", "pl", "Polish"),
    Language(12, 52, "ISO8859-1", "nl", "Dutch"),
    Language(13, 53, "ISO8859-1", "pt", "Portuguese"),
    Language(14, 54, "ISO8859-1", "es", "Spanish"),
    Language(15, 50, "UTF-8", "ro", "Romanian"),
    Language(16, 28, "ISO8859-9", "tr", "Turkish"),
    Language(17, 4, "JISX0208-1", "ja", "Japanese"),
    Language(18, 16, "ISO8859-1", "", "language 18"),
    Language(19, 46, "ISO8859-1", "", "language 19"),
    Language(20, 38, "ISO8859-1", "", "language 20"),
    Language(21, 51, "ISO8859-1", "", "language 21"),
    Language(22, 5, "EUC-KR", "", "language 22"),
    Language(23, 3, "BIG5", "", "language 23"),
    Language(24, 10, "ISO8859-11", "th", "Thai"),
    Language(25, 45, "ISO8859-4", "", "language 25"),
    Language(26, 8, "UTF-8", "", "language 26"),
    Language(27, 22, "ISO8859-2", "", "language 27"),
    Language(28, 40, "ISO8859-2", "", "language 28"),
    Language(29, 29, "ISO8859-2", "", "language 29"),
    Language(30, 31, "ISO8859-8", "he", "Hebrew"),
)
BY_TAG = {lang.tag: lang for lang in LANGUAGES if lang.tag}

LAYOUT_LANGUAGES = LANGUAGES[:2]
STRING_FILE_LANGUAGES = LANGUAGES[2:]
