"""Writer of the etc format the toolkit reads: [section] headers and key=value lines.

Values are bytes already in the charset of their language. The writer refuses
what the reader would take differently from what was meant: keys that hold
'=', '#', ';' or blanks, section names that hold ']', '#' or ';', line breaks
inside values and lines longer than the reader's 1023 bytes.
"""
from .errors import SourceError

MAX_LINE = 1023
_KEY_STOPS = set(b"=#;[ \t\r\n")
_SECTION_STOPS = set(b"]#; \t\r\n")


class EtcSection:
    def __init__(self, name):
        self.name = name
        self.lines = []

    def add(self, key, value, origin=(None, None)):
        """Appends key=value; 'origin' (path, line) names the source for errors."""
        key_bytes = key.encode("ascii") if isinstance(key, str) else key
        value_bytes = value.encode("ascii") if isinstance(value, str) else value
        if not key_bytes or any(b in _KEY_STOPS for b in key_bytes):
            raise SourceError(*origin, f"'{key}' cannot be a key of section [{self.name}]")
        if b"\n" in value_bytes or b"\r" in value_bytes or b"\0" in value_bytes:
            raise SourceError(*origin, f"the value of '{key}' holds a line break or NUL")
        line = key_bytes + b"=" + value_bytes
        if len(line) > MAX_LINE:
            raise SourceError(*origin, f"the line of '{key}' is {len(line)} bytes, more than {MAX_LINE}")
        self.lines.append(line)


class EtcFile:
    def __init__(self):
        self.sections = []
        self.names = set()

    def section(self, name, origin=(None, None)):
        raw = name.encode("ascii")
        if not raw or any(b in _SECTION_STOPS for b in raw):
            raise SourceError(*origin, f"'{name}' cannot be a section name")
        if name in self.names:
            raise SourceError(*origin, f"section [{name}] written twice")
        self.names.add(name)
        section = EtcSection(name)
        self.sections.append(section)
        return section

    def to_bytes(self):
        out = bytearray()
        for section in self.sections:
            out += b"[" + section.name.encode("ascii") + b"]\n"
            for line in section.lines:
                out += line + b"\n"
            out += b"\n"
        return bytes(out)
