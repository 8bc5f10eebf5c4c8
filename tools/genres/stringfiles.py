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

[winsCaptions] is keyed by page key, a page's section by control key.
[texts] translates an English text wherever it stands, one line per text:

    [texts]
    Apply = Применить

A control or window line says more than [texts] for its own place. What is
translated nowhere is written in English, so every page of the layout has its
lines in every string file. Texts that stay as they are in every language
(terms such as DHCP, numbers) are listed in lang/unchanged.txt; any other
English text left in a language is a fallback, counted and reported. A
language named in lang/unfinished.txt may fall back; any other stops the
build.
"""
import re

from .errors import SourceError
from .languages import BY_TAG, LAYOUT_LANGUAGES, STRING_FILE_LANGUAGES
from .pages import load_pages
from .source import parse_text

DIR = "string"
LANG_DIR = "lang"
WINDOW_SECTION = "winsCaptions"
NAME_SECTION = "Language"
TEXTS_SECTION = "texts"
UNCHANGED_FILE = "unchanged.txt"
UNFINISHED_FILE = "unfinished.txt"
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


_CONVERSION = re.compile(r"%[-+ #0]*(?:\d+|\*)?(?:\.(?:\d+|\*))?(?:hh|h|ll|l|z)?[diouxXeEfgGcsp%]")


def _check_conversions(english, text, where):
    """A translation takes the values its English text is formatted with, in the same order; it may
    leave a text out with "%.0s" (a name whose language does without the word)."""
    wanted = _CONVERSION.findall(english)
    found = ["%s" if c == "%.0s" else c for c in _CONVERSION.findall(text)]
    if wanted != found:
        raise SourceError(*where, f"'{text}' has the conversions {found or 'none'} where the English "
                                  f"'{english}' has {wanted or 'none'}")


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
        self.texts = {}      # English text: bytes
        english = _english_texts(pages)
        for section in self._read_sections(english):
            if section.name is not None:
                raise SourceError(path, section.line, f"unexpected section [{section.title}]")
            if section.kind == NAME_SECTION:
                section.check_keys(["name"], ["name"])
                self.name = self._text(section, "name", MAX_LINE, None)
            elif section.kind == WINDOW_SECTION:
                self._read_windows(section, by_key)
            elif section.kind in by_key:
                self._read_controls(section, by_key[section.kind])
            else:
                raise SourceError(path, section.line, f"[{section.kind}]: no page has this key")
        if self.name is None:
            raise SourceError(path, None, f"missing section [{NAME_SECTION}] with the language's own name")

    def _read_sections(self, english):
        """The keyed sections; [texts], whose keys are free text, is read here on its own."""
        lines = _read_source(self.path).splitlines()
        keyed = []
        in_texts = False
        for number, raw in enumerate(lines, start=1):
            line = raw.strip()
            if line.startswith("["):
                in_texts = line == f"[{TEXTS_SECTION}]"
                if in_texts:
                    keyed.append("")
                    continue
            if in_texts and line and line[0] not in "#;":
                self._read_text_line(line, number, english)
                keyed.append("")
            else:
                keyed.append(raw)
        return parse_text("\n".join(keyed), self.path)

    def _read_text_line(self, line, number, english):
        source, sep, text = (part.strip() for part in line.partition("="))
        where = (self.path, number)
        if not sep or not source:
            raise SourceError(*where, f"[{TEXTS_SECTION}]: expected 'English text = translation', found '{line}'")
        if source not in english:
            raise SourceError(*where, f"[{TEXTS_SECTION}] '{source}': no caption has this English text")
        if source in self.texts:
            raise SourceError(*where, f"[{TEXTS_SECTION}] '{source}' given twice")
        if not text:
            raise SourceError(*where, f"[{TEXTS_SECTION}] '{source}': empty; leave the line out to keep the "
                                      "English text")
        _check_conversions(source, text, where)
        self.texts[source] = _encoded(self.language, text, MAX_LINE, where)

    def _text(self, section, key, limit, english_caption):
        text = section.value(key)
        where = (self.path, section.entries[key].line)
        if not text:
            raise SourceError(*where, f"[{section.kind}] {key}: empty; leave the line out to keep the English text")
        if english_caption is not None:
            _check_conversions(_english(english_caption), text, where)
        return _encoded(self.language, text, limit, where)

    def _read_windows(self, section, by_key):
        for key, entry in section.entries.items():
            if key not in by_key:
                raise SourceError(self.path, entry.line, f"[{WINDOW_SECTION}] {key}: no page has this key")
            self.windows[key] = self._text(section, key, MAX_WINDOW_CAPTION, by_key[key].captions[0])

    def _read_controls(self, section, page):
        keys = {control.key: control for control in page.controls}
        for key, entry in section.entries.items():
            if key not in keys:
                raise SourceError(self.path, entry.line, f"[{page.key}] {key}: the page has no such control")
            if key.startswith(_LAYOUT_ONLY_PREFIXES):
                raise SourceError(self.path, entry.line, f"[{page.key}] {key}: keeps its layout caption "
                                                         "in every language")
            captions = keys[key].captions
            self.controls[page.key, key] = self._text(section, key, MAX_LINE, captions and captions[0])


def _read_source(path):
    try:
        return path.read_bytes().decode("utf-8")
    except OSError as e:
        raise SourceError(path, None, f"cannot read: {e.strerror}") from None
    except UnicodeDecodeError as e:
        raise SourceError(path, None, f"not UTF-8 text (byte {e.start})") from None


def _english(page_text):
    return page_text.decode(LAYOUT_LANGUAGES[0].codec)


def _english_texts(pages):
    texts = {_english(page.captions[0]) for page in pages}
    texts.update(_english(c.captions[0]) for page in pages for c in page.controls if c.captions is not None)
    return texts


def _listed_lines(path):
    """The lines of a list file, blanks around them dropped, without comments and empty lines."""
    if not path.exists():
        return []
    lines = (line.strip() for line in _read_source(path).splitlines())
    return [line for line in lines if line and line[0] not in "#;"]


class Fallbacks:
    """The English texts a language shows for want of a translation."""

    def __init__(self, unchanged):
        self.unchanged = unchanged
        self.texts = []

    def note(self, english):
        if english in self.unchanged or not any(c.isalpha() for c in english):
            return
        self.texts.append(english)


def _caption(translation, keyed, english, limit, where, fallbacks):
    if keyed is not None:
        return keyed
    if english in translation.texts:
        return translation.texts[english]
    fallbacks.note(english)
    hint = f" (the English text, for want of a translation in {LANG_DIR}/{translation.language.tag}.lang)"
    return _encoded(translation.language, english, limit, where, hint)


def build(translation, pages, fallbacks=None):
    fallbacks = fallbacks or Fallbacks(set())
    lines = [translation.name, b"[" + WINDOW_SECTION.encode() + b"]"]
    for page in pages:
        lines.append(_caption(translation, translation.windows.get(page.key), _english(page.captions[0]),
                              MAX_WINDOW_CAPTION, (page.path, None), fallbacks))
    for page in pages:
        lines.append(b"[" + page.key.encode("ascii") + b"]")
        for control in page.controls:
            keyed = translation.controls.get((page.key, control.key))
            if keyed is None and control.captions is None:
                lines.append(b"")
                continue
            if control.key.startswith(_LAYOUT_ONLY_PREFIXES):
                lines.append(_encoded(translation.language, _english(control.captions[0]), MAX_LINE,
                                      (page.path, control.line)))
                continue
            lines.append(_caption(translation, keyed, _english(control.captions[0]), MAX_LINE,
                                  (page.path, control.line), fallbacks))
    return b"\n".join(lines) + b"\n"


def load_translations(sources, pages):
    translations = [Translation(path, pages) for path in sorted((sources / LANG_DIR).glob("*.lang"))]
    return sorted(translations, key=lambda t: t.language.index)


def _unfinished_tags(sources, translations):
    path = sources / LANG_DIR / UNFINISHED_FILE
    tags = _listed_lines(path)
    known = {t.language.tag for t in translations}
    for tag in tags:
        if tag not in known:
            raise SourceError(path, None, f"'{tag}' has no {LANG_DIR}/{tag}.lang")
    return set(tags)


def _report(translation, fallbacks, unfinished, sources, report):
    tag = translation.language.tag
    count = len(fallbacks.texts)
    if count and tag not in unfinished:
        shown = ", ".join(f"'{t}'" for t in sorted(set(fallbacks.texts))[:5])
        raise SourceError(sources / LANG_DIR / f"{tag}.lang", None,
                          f"{count} captions fall back to English ({shown}...); translate them, list them in "
                          f"{LANG_DIR}/{UNCHANGED_FILE} when they stay as they are in every language, or name "
                          f"'{tag}' in {LANG_DIR}/{UNFINISHED_FILE}")
    if report and tag in unfinished:
        report(f"{tag}: {count} captions fall back to English")


def files(sources, report=None):
    """The string files; 'report' takes one line per unfinished language with its fallback count."""
    pages = load_pages(sources)
    translations = load_translations(sources, pages)
    unfinished = _unfinished_tags(sources, translations)
    unchanged = set(_listed_lines(sources / LANG_DIR / UNCHANGED_FILE))
    built = []
    for translation in translations:
        fallbacks = Fallbacks(unchanged)
        built.append((file_name(translation.language), build(translation, pages, fallbacks)))
        _report(translation, fallbacks, unfinished, sources, report)
    return built


def missing_texts(sources, tag):
    """The distinct English texts a language still shows, in page order: a translator's to-do list."""
    pages = load_pages(sources)
    translation = next((t for t in load_translations(sources, pages) if t.language.tag == tag), None)
    if translation is None:
        raise SourceError(sources / LANG_DIR, None, f"no {tag}.lang")
    fallbacks = Fallbacks(set(_listed_lines(sources / LANG_DIR / UNCHANGED_FILE)))
    build(translation, pages, fallbacks)
    return list(dict.fromkeys(fallbacks.texts))
