"""The layer check on scratch trees: allowed includes pass, and each kind of
wrong include fails naming file and line."""
import sys
import tempfile
import unittest
from pathlib import Path

TOP = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(TOP / "tools"))

import check_layers  # noqa: E402


def tree(files):
    """A scratch source tree holding the given {path: text}."""
    root = Path(tempfile.mkdtemp())
    for rel, text in files.items():
        path = root / rel
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)
    return root


class LayerCheckTest(unittest.TestCase):
    def test_the_repository_passes(self):
        self.assertEqual(check_layers.check(TOP), [])

    def test_downward_and_public_includes_pass(self):
        root = tree({
            "toolkit/gfx/gdi/a.cpp": '#include "gfx/gal/blitters.h"\n#include "base/app_services.h"\n#include "lumgui/gdi.h"\n',
            "toolkit/window/b.cpp": '#include "gfx/gdi/dc_hooks.h"\n#include "window/window_record.h"\n',
            "app/core/c.cpp": '#include "lumgui.h"\n#include "core/device.h"\n',
        })
        self.assertEqual(check_layers.check(root), [])

    def test_wrong_includes_fail_with_file_and_line(self):
        cases = [
            ("toolkit/gfx/gdi/dc_pool.cpp", '#include "window/window_access.h"\n', "gdi layer includes window/window_access.h"),
            ("toolkit/base/heaps.cpp", '#include "config/etc_line.h"\n', "private header of the config layer"),
            ("host/x.cpp", '#include "gfx/gal/windib.h"\n', "host layer includes gfx/gal/windib.h"),
            ("toolkit/config/y.cpp", '#include "lumgui.h"\n', "umbrella header"),
            ("app/core/z.cpp", '#include "window/window_record.h"\n', "private header of the toolkit"),
        ]
        for rel, text, reason in cases:
            with self.subTest(rel=rel):
                faults = check_layers.check(tree({rel: "// first line\n" + text}))
                self.assertEqual(len(faults), 1, faults)
                self.assertTrue(faults[0].startswith(rel + ":2: "), faults[0])
                self.assertIn(reason, faults[0])


if __name__ == "__main__":
    unittest.main()
