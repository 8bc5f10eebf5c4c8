#!/usr/bin/env python3
"""Fails when a source includes a header of a layer or floor above its own.

Layers, lowest first: host, base, config, gal, gdi, window, controls, ime,
app. A layer may include its own private headers, those of the layers below
it and the public headers under include/. Inside the toolkit and the host
layer the umbrella header lumgui.h is not used, so that includes show the
layers; the application reaches the toolkit only through the public headers.

The application has floors of its own, its includes written from app/,
lowest first: core/device/ (the simulated device and what it keeps),
core/pages/ (what every page and dialog is built from), the menu folders
(MENU_FOLDERS) and core/live/ (the live view, the only floor that opens the
menus). A floor includes its own headers and those of the floors below it.
A menu folder includes another menu folder's header only where
SHARED_HEADERS lets it; those shares go one way. The files directly in app/
are the program's root and may include any application header. An
application include names a header that exists, in a known folder.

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

MENU_FOLDERS = ["camera", "network", "playback", "record", "system"]
# The application's floors, lowest first; every menu folder stands on the
# "menus" floor.
CORE_ROOMS = ["core/device", "core/pages"]
TOP_ROOM = "core/live"
FLOORS = ["core/device", "core/pages", "menus", "core/live"]
APP_FOLDERS = CORE_ROOMS + MENU_FOLDERS + [TOP_ROOM]

# A menu folder's header that other menu folders include -> those folders.
SHARED_HEADERS = {
    # The linkage dialog of the camera's event pages.
    "network/handleset_dialog.h": {"camera"},
    # Typed texts read and wiped again: the camera dialogs' passwords.
    "network/field_buffer.h": {"camera"},
    # The network and alarm pages the system menu lists.
    "network/network_pages.h": {"system"},
    # The NIC form of the wizard's network step.
    "network/nic_fields.h": {"system"},
    # What the log pages use to play back and export the records a log names.
    "playback/log_playback.h": {"system"},
    # The system information shows each channel's encoding as the encoding
    # page stores and names it.
    "record/encode_store.h": {"system"},
    "record/encode_columns.h": {"system"},
}

SCRIPT = "tools/check_layers.py"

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


def floor_name(folder):
    if folder is None:
        return "the program's root"
    return f"the {folder} menu" if folder in MENU_FOLDERS else folder + "/"


def app_folder(path_in_app):
    """The folder of a path relative to app/ (a menu folder or a room of
    core/); None for the root's files, "core" for a file directly in core/."""
    parts = path_in_app.split("/")
    if len(parts) == 1:
        return None
    if parts[0] == "core" and len(parts) > 2:
        return "core/" + parts[1]
    return parts[0]


def floor_of(folder):
    return FLOORS.index("menus" if folder in MENU_FOLDERS else folder)


def app_include_fault(root, source, header):
    """Why an application source may not include an application header, or
    None when it may; both are relative to app/."""
    own, target = app_folder(source), app_folder(header)
    if target is None and own is not None:
        return f"{header} names no folder; application includes are written from app/, as core/x.h"
    if target is not None and target not in APP_FOLDERS:
        return f"{header} is in no application folder (a room of core/ or a menu folder)"
    if not (root / "app" / header).is_file():
        return f"{header} does not exist under app/"
    if own is None or target == own:
        return None
    what = f"{header}, a header of {floor_name(target)}"
    if floor_of(target) > floor_of(own):
        return f"{floor_name(own)} includes {what}, a floor above it"
    if floor_of(target) < floor_of(own):
        return None
    consumers = SHARED_HEADERS.get(header)
    if consumers is None:
        return f"{floor_name(own)} includes {what} not in SHARED_HEADERS"
    if own not in consumers:
        sharers = ", ".join(sorted(consumers))
        return f"{floor_name(own)} includes {header}, which SHARED_HEADERS shares with {sharers} only"
    return None


def faults_in(root, path, rel, layer):
    rank = LAYERS.index(layer)
    in_app = rel[len("app/"):] if layer == "app" else None
    if in_app is not None and app_folder(in_app) not in APP_FOLDERS + [None]:
        yield f"{rel}:1: app/{app_folder(in_app)}/ is no application folder (a room of core/ or a menu folder)"
        return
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
            elif layer == "app" and not (root / "include" / header).is_file():
                yield f"{where}: {header} does not exist under include/"
        elif included is None:
            yield f"{where}: {header} belongs to no layer"
        elif LAYERS.index(included) > rank:
            yield f"{where}: the {layer} layer includes {header}, a private header of the {included} layer above it"
        elif layer == "app" and included != "app":
            yield f"{where}: the application includes {header}, a private header of the toolkit"
        elif layer == "app":
            reason = app_include_fault(root, in_app, header)
            if reason:
                yield f"{where}: {reason}"


def share_cycles(shares):
    """The cycles of menu folders that the shares let include one another,
    each as its steps (folder, included folder, headers)."""
    edges = {}
    for header, consumers in shares.items():
        owner = app_folder(header)
        # A share of no menu folder, or with its own, is a fault of its own.
        if owner not in MENU_FOLDERS:
            continue
        for consumer in consumers:
            if consumer != owner:
                edges.setdefault((consumer, owner), []).append(header)
    cycles = []

    # Each cycle is found once, from its least folder.
    def walk(start, folder, path):
        for (a, b), headers in sorted(edges.items()):
            if a != folder:
                continue
            step = (a, b, sorted(headers))
            if b == start:
                cycles.append(path + [step])
            elif b > start and b not in [s[1] for s in path]:
                walk(start, b, path + [step])

    for start in sorted({a for a, _ in edges}):
        walk(start, start, [])
    return cycles


def table_faults(shares):
    faults = []
    for header, consumers in sorted(shares.items()):
        owner = app_folder(header)
        if owner not in MENU_FOLDERS:
            faults.append(f"{SCRIPT}: SHARED_HEADERS shares {header}, which is in no menu folder")
        for consumer in sorted(consumers):
            if consumer not in MENU_FOLDERS or consumer == owner:
                faults.append(f"{SCRIPT}: SHARED_HEADERS shares {header} with {consumer}, "
                              "which is no other menu folder")
    for cycle in share_cycles(shares):
        steps = "; ".join(f"{a} includes {' and '.join(headers)} of {b}" for a, b, headers in cycle)
        faults.append(f"{SCRIPT}: SHARED_HEADERS lets menu folders include one another ({steps}); shares go one way")
    return faults


def check(root):
    faults = table_faults(SHARED_HEADERS)
    paths = [p for folder in ("host", "toolkit", "app") for p in (root / folder).rglob("*")]
    for path in sorted(paths):
        if path.suffix not in (".cpp", ".h") or not path.is_file():
            continue
        rel = path.relative_to(root).as_posix()
        layer = layer_of_source(rel)
        if layer:
            faults.extend(faults_in(root, path, rel, layer))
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
