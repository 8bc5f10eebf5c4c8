"""Fonts: the TrueType faces copied from Debian's font packages, the raw bitmap
fonts rendered from them, and the four configuration sections that name them.

guiRes/conf/fonts.ini names the three faces and the sizes. The toolkit loads
each font entry by its position, only while the language that position is
tied to is available, so the entries are laid out here:

- TrueType entry 0 (always loaded): the latin face in every single-byte
  charset of the language table but Thai's, and in UTF-8.
- TrueType entry 1 (Thai): the thai face in Thai's charset. It shares the
  latin face's family, so a system font asked for in Thai's charset finds it.
  Its copy declares the line its Thai glyphs take (facelines.py), not the
  one twice as tall that the face declares.
- TrueType entry 2 (language 26, the UTF-8 language without a script of its
  own): the cjk face in UTF-8; the toolkit gives that language the last
  multi-byte font.
- Raw entries 0 to 3 (Simplified Chinese, Japanese, languages 22 and 23): the
  cjk face rendered at the system height in those languages' double-byte
  charsets. Entries 4 and up are always loaded: the fonts of the languages
  the toolkit never counts available (Simplified Chinese, which is reached
  only by a switch at run time), then the four charsets at each extra size,
  so the extra fonts of those languages have their own sizes.

System font entry 0 is the latin face (the toolkit puts the language's
charset in); entries 1 to 6 are the fonts of the languages the toolkit ties
them to; entries from 7 on, always used, repeat the fonts of the languages
never counted available. Entries and extra sizes share ten slots. Raw cells
are square and stand on the baseline the toolkit derives from their height.
"""
import hashlib
import os
import subprocess
from concurrent.futures import ThreadPoolExecutor
from dataclasses import dataclass
from pathlib import Path

from . import facelines, glyphorder
from .errors import SourceError
from .languages import CHARSETS, LANGUAGES
from .source import parse_file

DIR = "font"
FONT_PATH = f"../guiRes/tarsaRes/{DIR}/"
SOURCE = Path("conf") / "fonts.ini"
RASTERISER_ENV = "LUMGUI_RAWFONT"

STYLE = "rrncnn"            # regular, upright, one bit per pixel
SANS, HEI = "sans", "hei"   # families: the latin and thai faces, the cjk face
ROLES = ("latin", "thai", "cjk")
SLOTS = 10                  # system font entries and extra sizes together
SIZE_RANGE = (8, 48)
MAX_NAME, MAX_TRUETYPE_NAME = 79, 127   # what the toolkit reads of a font name
MAX_CHARSET_LIST = 79
_TRUETYPE_MAGIC = (b"\x00\x01\x00\x00", b"true", b"ttcf")

# The language index each system font entry 0 to 6 is tied to, by position.
SYSTEM_FONT_LANGUAGES = (0, 1, 15, 17, 22, 23, 24)
# The language index each raw entry 0 to 3 is tied to.
RAW_FONT_LANGUAGES = (1, 17, 22, 23)
# Languages the toolkit never counts available: their tied entries never load.
NEVER_AVAILABLE = (1,)
THAI, CJK_UTF8 = 24, 26


def max_extra_sizes():
    return SLOTS - len(SYSTEM_FONT_LANGUAGES) - len(NEVER_AVAILABLE)


@dataclass(frozen=True)
class Face:
    role: str
    package: str
    path: Path
    origin: tuple   # (source, line) for errors

    @property
    def file_name(self):
        return self.path.name


@dataclass(frozen=True)
class Plan:
    faces: dict     # role: Face
    height: int
    extras: tuple


def _charset(index):
    return LANGUAGES[index].charset


def _is_raw(charset):
    return charset in glyphorder.ORDERS


def raw_ascent(height):
    """Rows above the baseline of a raw font cell, as the toolkit computes them."""
    for low, below in ((40, 6), (20, 3), (15, 2), (10, 1)):
        if height >= low:
            return height - below
    return height


def font_name(kind, family, width, height, charsets):
    return f"{kind}-{family}-{STYLE}-{width}-{height}-{','.join(charsets)}"


def _load_face(section):
    role = section.name
    section.check_keys(["package", "file"], ["package", "file"])
    package, file = section.value("package"), section.value("file")
    path = Path(file)
    if not path.is_absolute():
        raise section.error(f"[face {role}]: file '{file}' must be the absolute path the package installs", "file")
    try:
        with open(path, "rb") as f:
            magic = f.read(4)
    except OSError:
        raise section.error(f"[face {role}]: {file} is missing; install the Debian package {package}", "file") from None
    if magic not in _TRUETYPE_MAGIC:
        raise section.error(f"[face {role}]: {file} is not a TrueType font or collection", "file")
    return Face(role, package, path, (section.path, section.line))


def _size(section, key, text):
    low, high = SIZE_RANGE
    if not text.isdigit() or not low <= int(text) <= high:
        raise section.error(f"[sizes] {key}: '{text}' must be a size from {low} to {high}", key)
    return int(text)


def _load_sizes(section):
    section.check_keys(["height", "extra"], ["height", "extra"])
    height = _size(section, "height", section.value("height"))
    text = section.value("extra")
    extras = tuple(_size(section, "extra", part.strip()) for part in text.split(",")) if text else ()
    if len(extras) > max_extra_sizes():
        raise section.error(f"[sizes] extra: {len(extras)} sizes, more than the {max_extra_sizes()} slots "
                            "the system fonts leave", "extra")
    if len(set(extras + (height,))) != len(extras) + 1:
        raise section.error("[sizes] extra: each extra size differs from the others and from the height", "extra")
    return height, extras


def load(sources):
    path = sources / SOURCE
    faces, sizes = {}, None
    for section in parse_file(path):
        if section.kind == "face" and section.name in ROLES:
            faces[section.name] = _load_face(section)
        elif section.title == "sizes":
            sizes = _load_sizes(section)
        else:
            raise SourceError(path, section.line, f"unexpected section [{section.title}]; "
                                                  f"expected [face {'], [face '.join(ROLES)}] and [sizes]")
    for role in ROLES:
        if role not in faces:
            raise SourceError(path, None, f"missing section [face {role}]")
    if sizes is None:
        raise SourceError(path, None, "missing section [sizes]")
    names = [face.file_name for face in faces.values()]
    if len(set(names)) != len(names):
        raise SourceError(path, None, "two faces have the same file name; the tree keeps them side by side")
    return Plan(faces, *sizes)


def _latin_charsets():
    """Every single-byte charset of the table but Thai's, in number order, then
    UTF-8. ISO8859-1 comes first: the toolkit takes the first charset of system
    font 0 for the single-byte half of a double-byte language's fonts."""
    single = {lang.charset for lang in LANGUAGES if not CHARSETS[lang.charset].multibyte} - {_charset(THAI)}
    return sorted(single, key=lambda name: int(name.rsplit("-", 1)[1])) + ["UTF-8"]


@dataclass(frozen=True)
class RawFont:
    charset: str
    size: int

    @property
    def name(self):
        return font_name("rbf", HEI, self.size, self.size, [self.charset])

    @property
    def file_name(self):
        return f"{HEI}-{self.charset.lower()}-{self.size}x{self.size}.bin"


def raw_fonts(plan):
    """The raw entries in order; an entry that never loads shares its file with the one that does."""
    charsets = [_charset(index) for index in RAW_FONT_LANGUAGES]
    return ([RawFont(charset, plan.height) for charset in charsets]
            + [RawFont(_charset(index), plan.height) for index in NEVER_AVAILABLE]
            + [RawFont(charset, size) for size in plan.extras for charset in charsets])


def truetype_fonts(plan):
    """(name, face) of TrueType entries 0 to 2."""
    h = plan.height
    return [
        (font_name("ttf", SANS, h, h, _latin_charsets()), plan.faces["latin"]),
        (font_name("ttf", SANS, h, h, [_charset(THAI)]), plan.faces["thai"]),
        (font_name("ttf", HEI, h, h, [_charset(CJK_UTF8)]), plan.faces["cjk"]),
    ]


def system_fonts(plan):
    names = []
    for index in SYSTEM_FONT_LANGUAGES + NEVER_AVAILABLE:
        charset = _charset(index)
        kind, family = ("rbf", HEI) if _is_raw(charset) else ("ttf", SANS)
        names.append(font_name(kind, family, plan.height, plan.height, [charset]))
    return names


def _checked(name, limit, origin):
    charsets = name.split("-", 5)[5]
    if len(name) > limit or len(charsets) > MAX_CHARSET_LIST:
        raise SourceError(*origin, f"the font name '{name}' is longer than the toolkit reads")
    return name


def write(etc, sources):
    plan = load(sources)
    origin = (sources / SOURCE, None)
    out = etc.section("systemfont")
    names = system_fonts(plan)
    out.add("font_number", str(len(names)))
    for i, name in enumerate(names):
        out.add(f"font{i}", _checked(name, MAX_NAME, origin))
    out = etc.section("extrafontsize")
    out.add("extra_number", str(len(plan.extras)))
    for i, size in enumerate(plan.extras):
        out.add(f"extra_font{i}", str(size))
    out = etc.section("rawbitmapfonts")
    fonts = raw_fonts(plan)
    out.add("font_number", str(len(fonts)))
    for i, font in enumerate(fonts):
        out.add(f"name{i}", _checked(font.name, MAX_NAME, origin))
        out.add(f"fontfile{i}", FONT_PATH + font.file_name)
    out = etc.section("truetypefonts")
    entries = truetype_fonts(plan)
    out.add("font_number", str(len(entries)))
    for i, (name, face) in enumerate(entries):
        out.add(f"name{i}", _checked(name, MAX_TRUETYPE_NAME, face.origin))
        out.add(f"fontfile{i}", FONT_PATH + face.file_name)


# Renderings already made in this process, by what they depend on.
_rendered = {}


def _rasteriser(given):
    tool = given or os.environ.get(RASTERISER_ENV)
    if not tool or not os.access(tool, os.X_OK):
        raise SourceError(tool or "rawfont", None, "the raw font rasteriser is missing: build the target 'rawfont' "
                          f"and pass it with --rasteriser (or in {RASTERISER_ENV})")
    return tool


def _render(tool, face, digest, font):
    info = os.stat(tool)
    key = (tool, info.st_mtime_ns, info.st_size, digest, font)
    if key in _rendered:
        return _rendered[key]
    codes = "".join("-\n" if c is None else f"{c:X}\n" for c in glyphorder.code_points(font.charset))
    size = str(font.size)
    command = [tool, str(face.path), "0", size, size, str(raw_ascent(font.size)), size]
    done = subprocess.run(command, input=codes.encode("ascii"), capture_output=True, check=False)
    expected = glyphorder.glyph_count(font.charset) * font.size * ((font.size + 7) // 8)
    if done.returncode != 0 or len(done.stdout) != expected:
        reason = done.stderr.decode(errors="replace").strip() or f"{len(done.stdout)} bytes, not {expected}"
        raise SourceError(*face.origin, f"rendering {font.file_name} from {face.path} failed: {reason}")
    _rendered[key] = done.stdout
    return done.stdout


def files(sources, rasteriser=None):
    plan = load(sources)
    copies = {face.file_name: face.path.read_bytes() for face in plan.faces.values()}
    thai = plan.faces["thai"]
    copies[thai.file_name] = facelines.fitted(copies[thai.file_name], CHARSETS[_charset(THAI)].codec,
                                              min((plan.height,) + plan.extras), thai.origin)
    cjk = plan.faces["cjk"]
    digest = hashlib.sha256(copies[cjk.file_name]).hexdigest()
    tool = _rasteriser(rasteriser)
    fonts = sorted(set(raw_fonts(plan)), key=lambda font: font.file_name)
    with ThreadPoolExecutor(max_workers=4) as pool:
        glyphs = list(pool.map(lambda font: _render(tool, cjk, digest, font), fonts))
    return ([(f"{DIR}/{name}", data) for name, data in sorted(copies.items())]
            + [(f"{DIR}/{font.file_name}", data) for font, data in zip(fonts, glyphs)])
