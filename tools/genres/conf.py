"""The settings sections of the configuration file, from guiRes/conf/system.ini.

Each section has a fixed set of keys, all required unless marked optional;
values are checked against what the toolkit accepts. [menuinfo] win_number and
language_num are counted by the generator and must not be given.
"""
import re
from dataclasses import dataclass
from typing import Callable

from .source import parse_file, sections_by_name

_INTEGER = re.compile(r"^-?\d+$")
_MOUSE_SPEEDS = {(1, 0), (3, 5), (4, 7), (6, 10)}
MAX_IME_TABLES = 5


@dataclass(frozen=True)
class Key:
    name: str
    check: Callable  # (section, key, palette) -> value text
    optional: bool = False


def text(max_len):
    def check(section, key, _palette):
        value = section.value(key)
        if not value or not value.isascii() or len(value) > max_len:
            raise section.error(f"[{section.kind}] {key}: '{value}' must be 1 to {max_len} ASCII characters", key)
        return value
    return check


def integer(low, high):
    def check(section, key, _palette):
        value = section.value(key)
        if not _INTEGER.match(value) or not low <= int(value) <= high:
            raise section.error(f"[{section.kind}] {key}: '{value}' must be an integer from {low} to {high}", key)
        return str(int(value))
    return check


def colour(section, key, palette):
    return palette.resolve(section.value(key), (section.path, section.entries[key].line))


INT32_MAX = 0x7FFFFFFF

SECTIONS = {
    "system": (
        Key("gal_engine", text(8)),
        Key("ial_engine", text(16)),
        Key("mdev", text(1023)),
        Key("mtype", text(16)),
    ),
    "menuinfo": (
        Key("win_width", integer(1, 1024)),
        Key("win_height", integer(1, 768)),
        Key("win_bkcolor", colour),
        Key("manufactor", integer(0, INT32_MAX)),
    ),
    "mouse": (
        Key("mou_scale", integer(0, INT32_MAX)),
        Key("mou_thresh", integer(0, INT32_MAX)),
        Key("dblclicktime", integer(1, 999)),
    ),
    "event": (
        Key("timeoutusec", integer(1, INT32_MAX)),
        Key("repeatusec", integer(0, INT32_MAX)),
    ),
    "imeinfo": (
        Key("imetabpath", text(1023)),
        Key("imenumber", integer(0, MAX_IME_TABLES)),
    ) + tuple(Key(f"ime{i}", text(255), optional=True) for i in range(MAX_IME_TABLES)),
    "global_defines": (),
}
GENERATED = {"menuinfo": ("win_number", "language_num")}


def _check_section(section, keys, palette):
    generated = GENERATED.get(section.kind, ())
    for key in generated:
        if key in section.entries:
            raise section.error(f"[{section.kind}] {key} is counted by the generator; leave it out", key)
    section.check_keys([k.name for k in keys], [k.name for k in keys if not k.optional])
    return {k.name: k.check(section, k.name, palette) for k in keys if k.name in section.entries}


def _check_mouse(section, values):
    pair = (int(values["mou_scale"]), int(values["mou_thresh"]))
    if pair not in _MOUSE_SPEEDS:
        raise section.error(f"[mouse] mou_scale, mou_thresh {pair} is not one of the speeds "
                            f"{sorted(_MOUSE_SPEEDS)}", "mou_scale")


def _check_ime(section, values):
    count = int(values["imenumber"])
    for i in range(MAX_IME_TABLES):
        given = f"ime{i}" in values
        if given != (i < count):
            raise section.error(f"[imeinfo] imenumber {count} needs exactly the names ime0 to ime{count - 1}"
                                if count else "[imeinfo] imenumber 0 takes no table names", f"ime{i}")


class Settings:
    """The checked settings sections, ready to be written."""

    def __init__(self, sources, palette):
        path = sources / "conf" / "system.ini"
        found = sections_by_name(parse_file(path), path, list(SECTIONS))
        self.values = {name: _check_section(found[name], keys, palette) for name, keys in SECTIONS.items()}
        _check_mouse(found["mouse"], self.values["mouse"])
        _check_ime(found["imeinfo"], self.values["imeinfo"])

    def write(self, etc, page_count, language_count):
        derived = {"menuinfo": {"win_number": str(page_count), "language_num": str(language_count)}}
        for name in SECTIONS:
            if name == "global_defines":
                continue
            out = etc.section(name)
            for key, value in {**derived.get(name, {}), **self.values[name]}.items():
                out.add(key, value)

    def write_global_defines(self, etc):
        etc.section("global_defines")
