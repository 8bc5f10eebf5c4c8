"""The languages whose captions live in the layout, in caption order.

Position n is the caption line "_cap<n>" and the window caption
"caption_lang<n>"; the charset is the one the toolkit reads that language in.
Other languages come from string files.
"""
from dataclasses import dataclass


@dataclass(frozen=True)
class Language:
    tag: str       # the source files' name for it: caption.<tag>
    codec: str     # Python codec of the language's charset
    charset: str   # the toolkit's name of that charset


LAYOUT_LANGUAGES = (
    Language("en", "iso8859-1", "ISO8859-1"),
    Language("zh", "gb2312", "GB2312-0"),
)
