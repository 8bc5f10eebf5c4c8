"""Language string files: string/gui_value<index>.cfg, the texts of a language
whose captions are not in the layout.

A string file holds, in the language's charset, the language's own name on
its first line, then [winsCaptions] with one window caption per page in page
order, then one section per page, named by the page key, with one caption per
control entry in the page's order. An empty line is an empty caption (an
entry without captions gets one), so no other line is empty. The toolkit
reads a caption as a key line: the text up to the first '=', '#' or ';',
blanks around it dropped, and a line that starts with '[' opens a section;
a text it would read differently is refused.

The translations come from guiRes/lang/<tag>.lang, UTF-8:

    [Language]
    name = Русский

    [winsCaptions]
    commons = Общие

    [commons]
    OK = ОК

[winsCaptions] is keyed by page key, a page's section by control key. What
is not translated there is written in English, so every page of the layout
has its lines in every string file.
"""
from .errors import SourceError
from .languages import BY_TAG, LAYOUT_LANGUAGES, STRING_FILE_LANGUAGES
from .pages import load_pages
from .source import parse_file

DIR = "string"
LANG_DIR = "lang"
WINDOW_SECTION = "winsCaptions"
NAME_SECTION = "Language"
MAX_WINDOW_CAPTION = 127
MAX_LINE = 1023
_STOPS = b"=#;"
# Controls that show their own language's name whatever the language is.
_LAYOUT_ONLY_PREFIXES = ("lang_english", "lang_simp_cn")


def file_name(language):
    return f"{DIR}/gui_value{language.index}.cfg"


def _why_unreadable(data, limit):
    """Why the toolkit would not read these bytes back as they are, or None."""
    stop = next((chr(b) for b in data if b in _STOPS), None)
    if stop:
        return f"holds '{stop}', where the toolkit's reader ends a text"
    if data.startswith(b"["):
        return "starts with '[', which the toolkit's reader takes for a section"
    if data != data.strip(b" \t"):
        return "starts or ends with a blank, which the toolkit's reader drops"
    if len(data) > limit:
        return f"is {len(data)} bytes, more than {limit}"
    return None


def _encoded(language, text, limit, where, hint=""):
    """The text in the language's charset; 'where' is (path, line) of its source."""
    try:
        data = language.encode(text)
    except UnicodeEncodeError as e:
        raise SourceError(*where, f"'{text}' has '{text[e.start]}', which the {language.name} string file "
                                  f"({language.charset}) cannot hold{hint}") from None
    why = _why_unreadable(data, limit)
    if why:
        raise SourceError(*where, f"'{text}' {why}{hint}")
    return data


class Translation:
    """The checked texts of one guiRes/lang/<tag>.lang."""

    def __init__(self, path, pages):
        self.path = path
        self.language = BY_TAG.get(path.stem)
        if self.language not in STRING_FILE_LANGUAGES:
            known = ", ".join(lang.tag for lang in STRING_FILE_LANGUAGES if lang.tag)
            raise SourceError(path, None, f"'{path.stem}' names no language of a string file ({known})")
        by_key = {page.key: page for page in pages}
        self.name = None
        self.windows = {}    # page key: bytes
        self.controls = {}   # (page key, control key): bytes
        for section in parse_file(path):
            if section.name is not None:
                raise SourceError(path, section.line, f"unexpected section [{section.title}]")
            if section.kind == NAME_SECTION:
                section.check_keys(["name"], ["name"])
                self.name = self._text(section, "name", MAX_LINE)
            elif section.kind == WINDOW_SECTION:
                self._read_windows(section, by_key)
            elif section.kind in by_key:
                self._read_controls(section, by_key[section.kind])
            else:
                raise SourceError(path, section.line, f"[{section.kind}]: no page has this key")
        if self.name is None:
            raise SourceError(path, None, f"missing section [{NAME_SECTION}] with the language's own name")

    def _text(self, section, key, limit):
        text = section.value(key)
        where = (self.path, section.entries[key].line)
        if not text:
            raise SourceError(*where, f"[{section.kind}] {key}: empty; leave the line out to keep the English text")
        return _encoded(self.language, text, limit, where)

    def _read_windows(self, section, by_key):
        for key, entry in section.entries.items():
            if key not in by_key:
                raise SourceError(self.path, entry.line, f"[{WINDOW_SECTION}] {key}: no page has this key")
            self.windows[key] = self._text(section, key, MAX_WINDOW_CAPTION)

    def _read_controls(self, section, page):
        keys = {control.key for control in page.controls}
        for key, entry in section.entries.items():
            if key not in keys:
                raise SourceError(self.path, entry.line, f"[{page.key}] {key}: the page has no such control")
            if key.startswith(_LAYOUT_ONLY_PREFIXES):
                raise SourceError(self.path, entry.line, f"[{page.key}] {key}: keeps its layout caption "
                                                         "in every language")
            self.controls[page.key, key] = self._text(section, key, MAX_LINE)


def _english(page_text):
    return page_text.decode(LAYOUT_LANGUAGES[0].codec)


def _fallback(language, caption, limit, where):
    hint = f" (the English text, for want of a translation in {LANG_DIR}/{language.tag}.lang)"
    return _encoded(language, _english(caption), limit, where, hint)


def build(translation, pages):
    language = translation.language
    lines = [translation.name, b"[" + WINDOW_SECTION.encode() + b"]"]
    for page in pages:
        caption = translation.windows.get(page.key)
        if caption is None:
            caption = _fallback(language, page.captions[0], MAX_WINDOW_CAPTION, (page.path, None))
        lines.append(caption)
    for page in pages:
        lines.append(b"[" + page.key.encode("ascii") + b"]")
        for control in page.controls:
            caption = translation.controls.get((page.key, control.key))
            if caption is None and control.captions is not None:
                caption = _fallback(language, control.captions[0], MAX_LINE, (page.path, control.line))
            lines.append(caption or b"")
    return b"\n".join(lines) + b"\n"


def load_translations(sources, pages):
    translations = [Translation(path, pages) for path in sorted((sources / LANG_DIR).glob("*.lang"))]
    return sorted(translations, key=lambda t: t.language.index)


def files(sources):
    pages = load_pages(sources)
    return [(file_name(t.language), build(t, pages)) for t in load_translations(sources, pages)]
