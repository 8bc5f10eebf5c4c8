"""Page sections of the layout, one source per page: guiRes/pages/<page key>.page.

    [page]
    caption.en = Window caption
    caption.zh = ...

    [control <control key>]
    class = button
    caption.en = ...
    caption.zh = ...
    rect = x, y, w, h

    [picture <picture key>]
    glyph = clock
    size = 32, 32

Controls keep their order in the source; pictures are drawn by pagepics. The window caption is required in
every layout language; a control has captions in all of them or (except the
text-only hint kinds) in none. Hint kinds take no rectangle, every other class
needs one.
"""
import re
from dataclasses import dataclass

from . import livepics, menupics, pagepics, playbackpics, previewsetpics, ptzpics, systempics, toolbarpics
from .errors import SourceError
from .languages import LAYOUT_LANGUAGES
from .source import parse_file

MAX_PAGES = 256
MAX_CONTROLS = 65536
HINT_KINDS = {"hint", "hint_e", "hint_w", "hint_i", "hint_q"}
_PAGE_KEY = re.compile(r"^[a-z][a-z0-9_]*$")
_CONTROL_KEY = re.compile(r"^[A-Za-z0-9_.+\-]+$")  # "+" names splits such as "view_1+5"
# Keys the layout reader takes for something other than a control entry.
_RESERVED = re.compile(r"(_cap\d+|_[xywh])$|^(controlnumber|bmpnumber|caption_lang\d+)$")
_RECT = ("x", "y", "w", "h")
_INT = re.compile(r"^-?\d+$")


@dataclass
class Control:
    key: str
    cls: str
    captions: list | None   # bytes per layout language, or None
    rect: tuple | None
    line: int
    path: object = None  # the source it comes from when not the page's own


@dataclass
class Page:
    key: str
    path: str
    captions: list
    controls: list
    pictures: list


def _captions(section, what):
    """The encoded captions of a section, or None when it gives none."""
    tags = [f"caption.{lang.tag}" for lang in LAYOUT_LANGUAGES]
    given = [tag for tag in tags if tag in section.entries]
    if not given:
        return None
    if len(given) != len(tags):
        missing = next(tag for tag in tags if tag not in section.entries)
        raise section.error(f"{what}: missing '{missing}' (captions are given in every layout language)")
    encoded = []
    for lang, tag in zip(LAYOUT_LANGUAGES, tags):
        text = section.value(tag)
        try:
            encoded.append(text.encode(lang.codec))
        except UnicodeEncodeError as e:
            raise section.error(f"{what}: {tag} '{text}' has '{text[e.start]}', which {lang.charset} cannot hold", tag) from None
    return encoded


def _rect(section, what):
    text = section.value("rect")
    parts = [p.strip() for p in text.split(",")]
    if len(parts) != 4 or not all(_INT.match(p) for p in parts):
        raise section.error(f"{what}: rect '{text}' must be four integers x, y, w, h", "rect")
    x, y, w, h = (int(p) for p in parts)
    if not all(-0x8000 <= v <= 0x7FFF for v in (x, y)) or not all(0 <= v <= 0x7FFF for v in (w, h)):
        raise section.error(f"{what}: rect '{text}' is out of range", "rect")
    return x, y, w, h


def _control(section, seen):
    key = section.name
    what = f"[control {key}]"
    if not _CONTROL_KEY.match(key) or len(key) > 127:
        raise section.error(f"{what}: a control key is 1 to 127 of A-Z a-z 0-9 _ . + -")
    if _RESERVED.search(key):
        raise section.error(f"{what}: the layout reader would not take '{key}' for a control key")
    if key.lower() in seen:
        raise section.error(f"{what}: control key given twice (look-ups ignore case)")
    seen.add(key.lower())
    tags = [f"caption.{lang.tag}" for lang in LAYOUT_LANGUAGES]
    section.check_keys(["class", "rect", *tags], ["class"])
    cls = section.value("class")
    if not _CONTROL_KEY.match(cls) or len(cls) > 63:
        raise section.error(f"{what}: class '{cls}' must be 1 to 63 of A-Z a-z 0-9 _ . -", "class")
    captions = _captions(section, what)
    if cls.lower() in HINT_KINDS:
        if "rect" in section.entries:
            raise section.error(f"{what}: a {cls} entry is text only and takes no rect", "rect")
        if captions is None:
            raise section.error(f"{what}: a {cls} entry needs its captions")
        rect = None
    else:
        if "rect" not in section.entries:
            raise section.error(f"{what}: missing key 'rect'")
        rect = _rect(section, what)
    return Control(key, cls, captions, rect, section.line)


def load_page(path):
    key = path.stem
    if not _PAGE_KEY.match(key) or len(key) > 255:
        raise SourceError(path, None, "a page file is named <page key>.page, the key in a-z 0-9 _")
    sections = parse_file(path)
    if not sections or sections[0].kind != "page" or sections[0].name is not None:
        raise SourceError(path, sections[0].line if sections else None, "a page source starts with [page]")
    head = sections[0]
    head.check_keys([f"caption.{lang.tag}" for lang in LAYOUT_LANGUAGES])
    captions = _captions(head, "[page]")
    if captions is None:
        raise head.error("[page]: the window caption is needed in every layout language")
    for lang, caption in zip(LAYOUT_LANGUAGES, captions):
        if len(caption) > 127:
            raise head.error(f"[page]: caption.{lang.tag} is {len(caption)} bytes, more than 127", f"caption.{lang.tag}")
    controls, pictures, seen = [], [], set()
    for section in sections[1:]:
        if section.kind == "picture" and section.name is not None:
            pictures.append(pagepics.load(section, f"[picture {section.name}]"))
            continue
        if section.kind != "control" or section.name is None:
            raise SourceError(path, section.line, f"unexpected section [{section.title}]")
        controls.append(_control(section, seen))
    return Page(key, path, captions, controls, pictures)


def load_pages(sources, folder="pages"):
    paths = sorted((sources / folder).glob("*.page"))
    pages = [load_page(path) for path in paths]
    if len(pages) > MAX_PAGES:
        raise SourceError(sources / "pages", None, f"{len(pages)} pages, more than {MAX_PAGES}")
    total = sum(len(page.controls) for page in pages)
    if total > MAX_CONTROLS:
        raise SourceError(sources / "pages", None, f"{total} controls in all, more than {MAX_CONTROLS}")
    return pages


def _aux_control(section, base):
    """The main page's control as the auxiliary source's section lays it out anew."""
    what = f"[control {section.name}]"
    tags = [f"caption.{lang.tag}" for lang in LAYOUT_LANGUAGES]
    section.check_keys(["class", "rect", *tags])
    if "class" in section.entries and section.value("class") != base.cls:
        raise section.error(f"{what}: class '{section.value('class')}' differs from the main page's '{base.cls}'",
                            "class")
    rect = base.rect
    if "rect" in section.entries:
        if base.rect is None:
            raise section.error(f"{what}: a {base.cls} entry is text only and takes no rect", "rect")
        rect = _rect(section, what)
    return Control(base.key, base.cls, _captions(section, what) or base.captions, rect, section.line)


def load_aux_page(path, main):
    """An auxiliary page: the main page with the controls its source names laid out anew.

    The toolkit reads an auxiliary page by the main page's entry count and the
    string files line by line, so the page keeps the main page's controls in
    their order; a control the source leaves out stays as on the main page.
    """
    sections = parse_file(path)
    if not sections or sections[0].kind != "page" or sections[0].name is not None:
        raise SourceError(path, sections[0].line if sections else None, "a page source starts with [page]")
    head = sections[0]
    head.check_keys([f"caption.{lang.tag}" for lang in LAYOUT_LANGUAGES])
    captions = _captions(head, "[page]") or main.captions
    by_key = {control.key: control for control in main.controls}
    changed = {}
    for section in sections[1:]:
        if section.kind != "control" or section.name is None:
            raise SourceError(path, section.line, f"unexpected section [{section.title}]")
        base = by_key.get(section.name)
        if base is None:
            raise section.error(f"[control {section.name}]: the main page '{main.key}' has no such control")
        changed[base.key] = _aux_control(section, base)
    controls = [changed.get(c.key) or Control(c.key, c.cls, c.captions, c.rect, c.line, main.path)
                for c in main.controls]
    return Page(main.key, path, captions, controls, main.pictures)


def load_aux_pages(sources, main_pages):
    """The pages the auxiliary output lays out anew, from guiRes/aux/<page key>.page."""
    by_key = {page.key: page for page in main_pages}
    pages = []
    for path in sorted((sources / "aux").glob("*.page")):
        if path.stem not in by_key:
            raise SourceError(path, None, f"'{path.stem}' is no page of guiRes/pages")
        pages.append(load_aux_page(path, by_key[path.stem]))
    return pages


def write(etc, pages, tones):
    for page in pages:
        out = etc.section(page.key, (page.path, None))
        out.add("controlnumber", str(len(page.controls)))
        for index, caption in enumerate(page.captions):
            out.add(f"caption_lang{index}", caption, (page.path, None))
        for control in page.controls:
            origin = (control.path or page.path, control.line)
            out.add(control.key, control.cls, origin)
            for index, caption in enumerate(control.captions or ()):
                out.add(f"{control.key}_cap{index}", caption, origin)
            if control.rect is not None:
                for suffix, value in zip(_RECT, control.rect):
                    out.add(f"{control.key}_{suffix}", str(value), origin)
        drawn = (playbackpics.page_pictures(page.key, tones) + toolbarpics.page_pictures(page.key, tones)
                 + ptzpics.page_pictures(page.key, tones)
                 + livepics.lines(page.key, tones) + list(menupics.lines(tones).get(page.key, ()))
                 + systempics.entries(page.key, tones) + previewsetpics.entries(page.key, tones))
        out.add("bmpnumber", str(len(page.pictures) + len(drawn)))
        for picture in page.pictures:
            out.add(picture.key, pagepics.path(page.key, picture), (page.path, picture.line))
        for key, path in drawn:
            out.add(key, path, (page.path, None))
