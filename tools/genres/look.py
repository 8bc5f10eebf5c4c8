"""Colours of the look: a named palette and the conversion to config values.

Sources write colours as #RRGGBB or as a palette name; the config files hold
numbers with red in the low byte and blue in the high byte (#2D8CF0 is
written 0xF08C2D).
"""
import re
from dataclasses import dataclass

from .errors import SourceError
from .source import parse_file, sections_by_name

_HEX = re.compile(r"^#([0-9A-Fa-f]+)$")
_NAME = re.compile(r"^[a-z][a-z0-9_]*$")


def parse_rgb(text, origin):
    """#RRGGBB as an (r, g, b) triple."""
    match = _HEX.match(text)
    if not match:
        raise SourceError(*origin, f"'{text}' is not a colour (#RRGGBB or a palette name)")
    digits = match.group(1)
    if len(digits) != 6:
        raise SourceError(*origin, f"colour '{text}' is out of range: #RRGGBB has six hex digits")
    value = int(digits, 16)
    return (value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF


def config_value(rgb):
    r, g, b = rgb
    return f"0x{b << 16 | g << 8 | r:06X}"


class Palette:
    def __init__(self, colours):
        self.colours = colours  # name -> (r, g, b)

    @classmethod
    def load(cls, path):
        section = sections_by_name(parse_file(path), path, ["palette"])["palette"]
        colours = {}
        for name, entry in section.entries.items():
            if not _NAME.match(name):
                raise SourceError(path, entry.line, f"'{name}' is not a palette name (a-z, 0-9, _)")
            colours[name] = parse_rgb(entry.value, (path, entry.line))
        return cls(colours)

    def resolve(self, text, origin):
        """A source colour (#RRGGBB or palette name) as its config value."""
        if text.startswith("#"):
            return config_value(parse_rgb(text, origin))
        if text in self.colours:
            return config_value(self.colours[text])
        raise SourceError(*origin, f"unknown palette colour '{text}'")


# The palette colours the generator draws its pictures with.
TONE_NAMES = (
    "background", "panel", "panel_alt", "raised", "border", "text", "text_secondary",
    "text_disabled", "accent", "accent_dim", "pressed", "warning", "error", "success", "video",
)


@dataclass(frozen=True)
class Tones:
    background: tuple
    panel: tuple
    panel_alt: tuple
    raised: tuple
    border: tuple
    text: tuple
    text_secondary: tuple
    text_disabled: tuple
    accent: tuple
    accent_dim: tuple
    pressed: tuple
    warning: tuple
    error: tuple
    success: tuple
    video: tuple


def load_tones(sources):
    """The drawing colours from conf/palette.ini; each must be there."""
    path = sources / "conf" / "palette.ini"
    palette = Palette.load(path)
    for name in TONE_NAMES:
        if name not in palette.colours:
            raise SourceError(path, None, f"missing palette colour '{name}', which the pictures are drawn with")
    return Tones(**{name: palette.colours[name] for name in TONE_NAMES})
