"""The layer check on scratch trees: allowed includes pass, and each kind of
wrong include fails naming file and line."""
import sys
import tempfile
import unittest
from pathlib import Path
from unittest import mock

TOP = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(TOP / "tools"))

import check_layers  # noqa: E402

# Headers the scratch trees' application includes name; the check wants
# them to exist.
HEADERS = [
    "include/lumgui.h",
    "include/lumgui/gdi.h",
    "app/core/device/device.h",
    "app/core/pages/page_framework.h",
    "app/core/live/live_view.h",
    "app/camera/cameramenu.h",
    "app/network/handleset_dialog.h",
    "app/playback/playback_state.h",
    "app/record/disk_menu.h",
]


def tree(files):
    """A scratch source tree holding HEADERS (empty) and the given
    {path: text}."""
    root = Path(tempfile.mkdtemp())
    for rel, text in {**dict.fromkeys(HEADERS, ""), **files}.items():
        path = root / rel
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)
    return root


def includes(*headers):
    return "".join(f'#include "{header}"\n' for header in headers)


class LayerCheckTest(unittest.TestCase):
    def test_the_repository_passes(self):
        self.assertEqual(check_layers.check(TOP), [])

    def test_allowed_includes_pass(self):
        cases = [
            ("toolkit/gfx/gdi/a.cpp", includes("gfx/gal/blitters.h", "base/app_services.h", "lumgui/gdi.h")),
            ("toolkit/window/b.cpp", includes("gfx/gdi/dc_hooks.h", "window/window_record.h")),
            ("app/core/device/c.cpp", includes("lumgui.h", "core/device/device.h")),
            ("app/core/pages/p.cpp", includes("core/device/device.h", "core/pages/page_framework.h")),
            ("app/camera/d.cpp",
             includes("camera/cameramenu.h", "core/device/device.h", "core/pages/page_framework.h", "lumgui/gdi.h")),
            ("app/core/live/mainmenu.cpp",
             includes("camera/cameramenu.h", "record/disk_menu.h", "core/pages/page_framework.h",
                      "core/live/live_view.h")),
            ("app/main.cpp", includes("core/device/device.h", "camera/cameramenu.h", "playback/playback_state.h")),
            ("app/camera/e.h", includes("network/handleset_dialog.h")),
        ]
        for rel, text in cases:
            with self.subTest(rel=rel):
                self.assertEqual(check_layers.check(tree({rel: text})), [])

    def test_wrong_includes_fail_with_file_and_line(self):
        cases = [
            ("toolkit/gfx/gdi/dc_pool.cpp", "window/window_access.h", "gdi layer includes window/window_access.h"),
            ("toolkit/base/heaps.cpp", "config/etc_line.h", "private header of the config layer"),
            ("host/x.cpp", "gfx/gal/windib.h", "host layer includes gfx/gal/windib.h"),
            ("toolkit/config/y.cpp", "lumgui.h", "umbrella header"),
            ("app/core/device/z.cpp", "window/window_record.h", "private header of the toolkit"),
            ("app/core/device/a.h", "core/pages/page_framework.h",
             "core/device/ includes core/pages/page_framework.h, a header of core/pages/, a floor above it"),
            ("app/core/pages/b.cpp", "camera/cameramenu.h",
             "core/pages/ includes camera/cameramenu.h, a header of the camera menu, a floor above it"),
            ("app/core/pages/c.h", "core/live/live_view.h", "core/live/live_view.h, a header of core/live/, a floor"),
            ("app/camera/m.cpp", "core/live/live_view.h",
             "the camera menu includes core/live/live_view.h, a header of core/live/, a floor above it"),
            ("app/camera/f.cpp", "record/disk_menu.h", "record/disk_menu.h, a header of the record menu not in"),
            ("app/playback/g.cpp", "network/handleset_dialog.h", "shares with camera only"),
            ("app/system/h.cpp", "foo/x.h", "foo/x.h is in no application folder"),
            ("app/system/i.cpp", "system/missing.h", "system/missing.h does not exist"),
            ("app/system/j.cpp", "lumgui/missing.h", "lumgui/missing.h does not exist"),
            ("app/record/k.cpp", "disk_menu.h", "disk_menu.h names no folder"),
        ]
        for rel, header, reason in cases:
            with self.subTest(rel=rel, header=header):
                faults = check_layers.check(tree({rel: "// first line\n" + includes(header)}))
                self.assertEqual(len(faults), 1, faults)
                self.assertTrue(faults[0].startswith(rel + ":2: "), faults[0])
                self.assertIn(reason, faults[0])

    def test_a_source_outside_the_application_folders_fails(self):
        for rel, folder in [("app/foo/x.cpp", "foo"), ("app/core/x.cpp", "core")]:
            with self.subTest(rel=rel):
                faults = check_layers.check(tree({rel: includes("core/device/device.h")}))
                self.assertEqual(
                    faults, [f"{rel}:1: app/{folder}/ is no application folder (a room of core/ or a menu folder)"])

    def test_share_tables_that_go_both_ways_or_nowhere_fail(self):
        cases = [
            ("one way", {"network/a.h": {"camera"}, "system/b.h": {"network"}}, []),
            ("both ways", {"network/a.h": {"camera"}, "camera/b.h": {"network"}},
             ["camera includes network/a.h of network; network includes camera/b.h of camera"]),
            ("a cycle of three", {"network/a.h": {"camera"}, "system/b.h": {"network"}, "camera/c.h": {"system"}},
             ["camera includes network/a.h of network; network includes system/b.h of system; "
              "system includes camera/c.h of camera"]),
            ("no menu folder", {"core/a.h": {"camera"}}, ["core/a.h, which is in no menu folder"]),
            ("its own folder", {"network/a.h": {"network"}}, ["network/a.h with network, which is no other menu"]),
        ]
        for name, shares, reasons in cases:
            with self.subTest(name), mock.patch.object(check_layers, "SHARED_HEADERS", shares):
                faults = check_layers.check(tree({}))
                self.assertEqual(len(faults), len(reasons), faults)
                for fault, reason in zip(faults, reasons):
                    self.assertTrue(fault.startswith("tools/check_layers.py: SHARED_HEADERS "), fault)
                    self.assertIn(reason, fault)


if __name__ == "__main__":
    unittest.main()
