"""[windowelementcolors] and [extracolors]: the two colour tables of the look.

Every key of both lists must be given, as a palette name or #RRGGBB.
"""
from .look import Palette
from .source import parse_file, sections_by_name
from .tables import EXTRA_COLORS, WINDOW_ELEMENT_COLORS

TABLES = (
    ("windowelementcolors", WINDOW_ELEMENT_COLORS),
    ("extracolors", EXTRA_COLORS),
)


def load_palette(sources):
    return Palette.load(sources / "conf" / "palette.ini")


def write(etc, sources):
    palette = load_palette(sources)
    path = sources / "conf" / "colors.ini"
    found = sections_by_name(parse_file(path), path, [name for name, _ in TABLES])
    for name, keys in TABLES:
        section = found[name]
        section.check_keys(keys, keys)
        out = etc.section(name)
        for key in keys:
            origin = (path, section.entries[key].line)
            out.add(key, palette.resolve(section.value(key), origin), origin)
