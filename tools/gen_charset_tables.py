#!/usr/bin/env python3
"""Writes the charset conversion tables (toolkit/gfx/font) as C++ source.

Usage: gen_charset_tables.py OUTPUT.cpp

The mappings come from Python's own codecs. Each double-byte table is indexed
the way a font stores its glyphs (the charset's glyph index) and kept compact:
runs of consecutive codes are stored as ranges, the rest as arrays. Encoding
tables list sorted ranges of consecutive codes with the byte pairs of each.
The output depends only on this script and the codecs, so it is the same on
every run.
"""
import sys
from pathlib import Path

# Runs of at least this many consecutive codes become ranges; empty gaps up to
# this many entries stay inside an array segment.
MIN_RUN = 4
MAX_GAP = 8


def decode(codec, data):
    """The single BMP code the bytes stand for, or None."""
    try:
        text = bytes(data).decode(codec)
    except UnicodeDecodeError:
        return None
    if len(text) != 1 or ord(text) > 0xFFFF:
        return None
    return ord(text)


# ---- glyph orders ------------------------------------------------------------

def order_94x94():
    return [(0xA1 + i // 94, 0xA1 + i % 94) for i in range(94 * 94)]


def order_big5():
    trails = list(range(0x40, 0x7F)) + list(range(0xA1, 0xFF))
    return [(lead, trail) for lead in range(0xA1, 0xFA) for trail in trails]


def order_shift_jis():
    leads = list(range(0x81, 0xA0)) + list(range(0xE0, 0xEF))
    return [(lead, trail) for lead in leads for trail in range(0x40, 0xFD)]


def order_gb_two_byte():
    """Index lead * 192 + trail - 0x6100: leads 0x81..0xFE, trails 0x40..0xFF."""
    return [(lead, trail) for lead in range(0x81, 0xFF) for trail in range(0x40, 0x100)]


def order_gb18030_four_byte_bmp():
    """Four-byte codes from 0x81 0x30 0x81 0x30 up to U+FFFF (0x84 0x31 0xA4 0x39)."""
    out = []
    for i in range(39420):
        b3, i = i % 10, i // 10
        b2, i = i % 126, i // 126
        b1, b0 = i % 10, i // 10
        out.append((0x81 + b0, 0x30 + b1, 0x81 + b2, 0x30 + b3))
    return out


def codes_of(codec, order):
    return [decode(codec, seq) for seq in order]


# ---- compaction --------------------------------------------------------------

def run_lengths(codes):
    runs = [1] * len(codes)
    for i in range(len(codes) - 2, -1, -1):
        if codes[i] is not None and codes[i + 1] is not None and codes[i + 1] == codes[i] + 1:
            runs[i] = runs[i + 1] + 1
    return runs


def segments_of(codes):
    """[(first_index, count, first_code, literal offset or -1)], literals."""
    runs = run_lengths(codes)
    segments, literals = [], []
    open_segment = None  # [first_index, count, offset]

    def close():
        nonlocal open_segment
        if open_segment:
            segments.append((open_segment[0], open_segment[1], 0, open_segment[2]))
        open_segment = None

    i, n = 0, len(codes)
    while i < n:
        if codes[i] is None:
            j = i
            while j < n and codes[j] is None:
                j += 1
            keep = open_segment and j < n and j - i <= MAX_GAP and runs[j] < MIN_RUN
            if keep:
                literals.extend([0] * (j - i))
                open_segment[1] += j - i
            else:
                close()
            i = j
        elif runs[i] >= MIN_RUN:
            close()
            segments.append((i, runs[i], codes[i], -1))
            i += runs[i]
        else:
            if not open_segment:
                open_segment = [i, 0, len(literals)]
            literals.append(codes[i])
            open_segment[1] += 1
            i += 1
    close()
    return segments, literals


def encode_ranges(codes, order, codec):
    """Sorted ranges (first code, last code, first pair) and the pairs."""
    chosen = {}
    for seq, code in zip(order, codes):
        if code is None or code in chosen and not prefers(codec, code, seq):
            continue
        chosen[code] = seq
    ranges, pairs = [], []
    for code in sorted(chosen):
        if ranges and ranges[-1][1] == code - 1:
            ranges[-1][1] = code
        else:
            ranges.append([code, code, len(pairs)])
        lead, trail = chosen[code]
        pairs.append(lead << 8 | trail)
    return ranges, pairs


def prefers(codec, code, seq):
    """For a code two pairs stand for, the pair the codec itself writes."""
    try:
        return chr(code).encode(codec) == bytes(seq)
    except UnicodeEncodeError:
        return False


# ---- single-byte tables --------------------------------------------------------

def upper_half(number):
    """Codes of 0xA1..0xFF; unassigned positions hold the byte itself."""
    codec = f"iso8859_{number}"
    return [decode(codec, [b]) or b for b in range(0xA1, 0x100)]


# The 1987 edition of the Greek part (the codec follows the 2003 one): the two
# breathing marks, and private-use codes where that edition left gaps.
GREEK_1987 = {0xA1: 0x02BD, 0xA2: 0x02BC, 0xA4: 0xF7C2, 0xA5: 0xF7C3, 0xAA: 0xF7C4, 0xAE: 0xF7C5}


def greek_1987():
    return [GREEK_1987.get(b) or decode("iso8859_7", [b]) or b for b in range(0xA1, 0xBE)]


def changes_from_latin1(number, expected):
    codec = f"iso8859_{number}"
    changed = [(b, decode(codec, [b])) for b in range(0x100) if decode(codec, [b]) != b]
    if len(changed) != expected:
        raise SystemExit(f"gen_charset_tables: {codec} changes {len(changed)} bytes, expected {expected}")
    return changed


# ---- output ------------------------------------------------------------------

def numbers(values, per_line=16):
    lines = []
    for i in range(0, len(values), per_line):
        lines.append("    " + ", ".join(str(v) for v in values[i:i + per_line]) + ",")
    return "\n".join(lines)


def records(items, per_line=6):
    return numbers(list(items), per_line)


def decode_table(name, codes):
    """(private arrays, the exported table)"""
    segments, literals = segments_of(codes)
    segs = records(f"{{{a}, {b}, {c}, {d}}}" for a, b, c, d in segments)
    data = (f"const CodeSegment {name}Segments[] = {{\n{segs}\n}};\n"
            f"const uint16_t {name}Literals[] = {{\n{numbers(literals or [0])}\n}};\n")
    table = f"const DecodeTable {name}Decode = {{{name}Segments, {len(segments)}, {name}Literals, {len(codes)}}};\n"
    return data, table


def encode_table(name, codes, order, codec):
    """(private arrays, the exported table)"""
    ranges, pairs = encode_ranges(codes, order, codec)
    rows = records(f"{{{a}, {b}, {c}}}" for a, b, c in ranges)
    data = (f"const EncodeRange {name}Ranges[] = {{\n{rows}\n}};\n"
            f"const uint16_t {name}Pairs[] = {{\n{numbers(pairs)}\n}};\n")
    table = f"const EncodeTable {name}Encode = {{{name}Ranges, {len(ranges)}, {name}Pairs}};\n"
    return data, table


def array(type_name, name, values):
    return f"const {type_name} {name}[{len(values)}] = {{\n{numbers(values)}\n}};\n"


def changes(name, pairs):
    rows = ", ".join(f"{{{b}, {c}}}" for b, c in pairs)
    return f"const ByteChange {name}[{len(pairs)}] = {{{rows}}};\n"


def generate():
    data, tables = [], []

    def add(pair):
        data.append(pair[0])
        tables.append(pair[1])

    double_byte = [
        ("Gb2312", "gb2312", order_94x94(), True),
        ("EucKr", "euc_kr", order_94x94(), True),
        ("JisX0208", "euc_jp", order_94x94(), False),
        ("Big5", "big5", order_big5(), True),
        ("ShiftJis", "shift_jis", order_shift_jis(), True),
        ("Gbk", "gbk", order_gb_two_byte(), False),
    ]
    for name, codec, order, encodes in double_byte:
        codes = codes_of(codec, order)
        add(decode_table(name, codes))
        if encodes:
            add(encode_table(name, codes, order, codec))

    gb18030 = codes_of("gb18030", order_gb_two_byte()) + codes_of("gb18030", order_gb18030_four_byte_bmp())
    add(decode_table("Gb18030", gb18030))

    for number in (2, 3, 4, 10, 11, 13, 14):
        tables.append(array("uint16_t", f"Iso8859_{number}Upper", upper_half(number)))
    tables.append(array("uint16_t", "Iso8859_7Upper", greek_1987()))
    for number, expected in ((9, 6), (15, 8), (16, 40)):
        tables.append(changes(f"Iso8859_{number}Changes", changes_from_latin1(number, expected)))
    return ("// Generated by tools/gen_charset_tables.py from Python's codecs; do not edit.\n"
            '#include "gfx/font/code_tables.h"\n\nnamespace {\n\n' + "\n".join(data) +
            "\n}  // namespace\n\n" + "".join(tables))


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    out = Path(sys.argv[1])
    out.parent.mkdir(parents=True, exist_ok=True)
    out.write_text(generate())
    return 0


if __name__ == "__main__":
    sys.exit(main())
