"""Reader of the generator's source files.

Every source is UTF-8 text in sections:

    # comment (whole lines only, '#' or ';')
    [name]            or  [kind name]
    key = value

Values are taken with the blanks around them removed. Duplicate sections and
duplicate keys are refused, so a source never says one thing twice.
"""
import re
from dataclasses import dataclass, field

from .errors import SourceError

_HEADER = re.compile(r"^\[\s*([^\]\s]+)(?:\s+([^\]\s]+))?\s*\]$")
_KEY_LINE = re.compile(r"^([^=\s]+)\s*=\s*(.*)$")


@dataclass
class Entry:
    value: str
    line: int


@dataclass
class Section:
    path: str
    line: int
    kind: str
    name: str | None
    entries: dict = field(default_factory=dict)

    @property
    def title(self):
        return self.kind if self.name is None else f"{self.kind} {self.name}"

    def error(self, message, key=None):
        line = self.entries[key].line if key in self.entries else self.line
        return SourceError(self.path, line, message)

    def check_keys(self, allowed, required=()):
        """Refuses keys outside 'allowed' and reports the first missing required key."""
        for key, entry in self.entries.items():
            if key not in allowed:
                raise SourceError(self.path, entry.line, f"[{self.title}]: unknown key '{key}'")
        for key in required:
            if key not in self.entries:
                raise self.error(f"[{self.title}]: missing key '{key}'")

    def value(self, key):
        return self.entries[key].value


def parse_text(text, path):
    sections = []
    seen = set()
    current = None
    for number, raw in enumerate(text.splitlines(), start=1):
        line = raw.strip()
        if not line or line[0] in "#;":
            continue
        if line.startswith("["):
            match = _HEADER.match(line)
            if not match:
                raise SourceError(path, number, f"malformed section header '{line}'")
            kind, name = match.group(1), match.group(2)
            current = Section(path, number, kind, name)
            if current.title in seen:
                raise SourceError(path, number, f"section [{current.title}] given twice")
            seen.add(current.title)
            sections.append(current)
            continue
        match = _KEY_LINE.match(line)
        if not match:
            raise SourceError(path, number, f"expected 'key = value', found '{line}'")
        if current is None:
            raise SourceError(path, number, "key line before the first section header")
        key, value = match.group(1), match.group(2).strip()
        if key in current.entries:
            raise SourceError(path, number, f"[{current.title}]: key '{key}' given twice")
        current.entries[key] = Entry(value, number)
    return sections


def parse_file(path):
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError as e:
        raise SourceError(path, None, f"cannot read: {e.strerror}") from None
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError as e:
        raise SourceError(path, None, f"not UTF-8 text (byte {e.start})") from None
    return parse_text(text, path)


def sections_by_name(sections, path, expected):
    """Maps plain section names to sections; refuses names not in 'expected' and kinds with a name."""
    found = {}
    for section in sections:
        if section.name is not None or section.kind not in expected:
            raise SourceError(path, section.line, f"unexpected section [{section.title}]")
        found[section.kind] = section
    for name in expected:
        if name not in found:
            raise SourceError(path, None, f"missing section [{name}]")
    return found
