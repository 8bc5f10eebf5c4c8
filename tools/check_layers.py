#!/usr/bin/env python3
"""Fails when a source includes a private header of a layer above its own.

Layers, lowest first: host, base, config, gal, gdi, window, controls, ime,
app. A layer may include its own private headers, those of the layers below
it and the public headers under include/. Inside the toolkit and the host
layer the umbrella header lumgui.h is not used, so that includes show the
layers; the application reaches the toolkit only through the public headers.

Usage: check_layers.py [--root DIR]; prints file:line: reason per fault.
"""
import argparse
import re
import sys
from pathlib import Path

LAYERS = ["host", "base", "config", "gal", "gdi", "window", "controls", "ime", "app"]

# Folder of a source (relative to the root) -> its layer.
SOURCE_LAYERS = [
    ("host/", "host"),
    ("toolkit/base/", "base"),
    ("toolkit/config/", "config"),
    ("toolkit/gfx/gal/", "gal"),
    ("toolkit/gfx/gdi/", "gdi"),
    ("toolkit/gfx/image/", "gdi"),
    ("toolkit/gfx/font/", "gdi"),
    ("toolkit/window/", "window"),
    ("toolkit/controls/", "controls"),
    ("toolkit/ime/", "ime"),
    ("app/", "app"),
]

# Prefix of a quoted include -> the layer whose private header it names.
# Application folders are app/'s own (core/, playback/, ...).
INCLUDE_LAYERS = [
    ("host/", "host"),
    ("base/", "base"),
    ("config/", "config"),
    ("gfx/gal/", "gal"),
    ("gfx/gdi/", "gdi"),
    ("gfx/image/", "gdi"),
    ("gfx/font/", "gdi"),
    ("window/", "window"),
    ("controls/", "controls"),
    ("ime/", "ime"),
]

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def layer_of_source(rel):
    for prefix, layer in SOURCE_LAYERS:
        if rel.startswith(prefix):
            return layer
    return None


def layer_of_include(header, source_layer):
    if header == "lumgui.h" or header.startswith("lumgui/"):
        return "public"
    for prefix, layer in INCLUDE_LAYERS:
        if header.startswith(prefix):
            return layer
    # Any other quoted header of an application source is the application's.
    return "app" if source_layer == "app" else None


def faults_in(path, rel, layer):
    rank = LAYERS.index(layer)
    for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
        match = INCLUDE.match(line)
        if not match:
            continue
        header = match.group(1)
        included = layer_of_include(header, layer)
        where = f"{rel}:{number}"
        if included == "public":
            if header == "lumgui.h" and layer != "app":
                yield f"{where}: the {layer} layer includes the umbrella header; include the headers it uses"
        elif included is None:
            yield f"{where}: {header} belongs to no layer"
        elif LAYERS.index(included) > rank:
            yield f"{where}: the {layer} layer includes {header}, a private header of the {included} layer above it"
        elif layer == "app" and included != "app":
            yield f"{where}: the application includes {header}, a private header of the toolkit"


def check(root):
    faults = []
    paths = [p for folder in ("host", "toolkit", "app") for p in (root / folder).rglob("*")]
    for path in sorted(paths):
        if path.suffix not in (".cpp", ".h") or not path.is_file():
            continue
        rel = path.relative_to(root).as_posix()
        layer = layer_of_source(rel)
        if layer:
            faults.extend(faults_in(path, rel, layer))
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=Path(__file__).resolve().parents[1], type=Path)
    args = parser.parse_args()
    faults = check(args.root)
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
