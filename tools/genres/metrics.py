"""[mainwinmetrics]: the 31 window metrics.

A value is a plain decimal number of pixels, or an operator and a decimal
number applied to a system font's height: "+n", "-n", "*n", "/n", "%n"
(the caption font for minwidth to icony, the menu font for the rest).
"""
import re

from .source import parse_file, sections_by_name
from .tables import MAIN_WIN_METRICS

SECTION = "mainwinmetrics"
_VALUE = re.compile(r"^([-+*/%]?)(\d+)$")
_MAX_CHARS = 20  # the toolkit reads at most this many characters


def check_metric(section, key):
    text = section.value(key)
    match = _VALUE.match(text)
    if not match or len(text) > _MAX_CHARS:
        raise section.error(f"[{SECTION}] {key}: '{text}' is not a metric "
                            "(a decimal number, or +n -n *n /n %n)", key)
    operator, number = match.group(1), int(match.group(2))
    if operator in ("/", "%") and number == 0:
        raise section.error(f"[{SECTION}] {key}: '{text}' divides by zero", key)
    if number > 0x7FFFFFFF:
        raise section.error(f"[{SECTION}] {key}: '{text}' is out of range", key)
    return text


def write(etc, sources):
    path = sources / "conf" / "metrics.ini"
    section = sections_by_name(parse_file(path), path, [SECTION])[SECTION]
    section.check_keys(MAIN_WIN_METRICS, MAIN_WIN_METRICS)
    out = etc.section(SECTION)
    for key in MAIN_WIN_METRICS:
        out.add(key, check_metric(section, key), (path, section.entries[key].line))
