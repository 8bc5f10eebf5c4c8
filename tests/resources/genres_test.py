"""Checks of the resource generator: the repository's sources build, the output
is stable, and each kind of source fault stops the build naming file and line.

The generator renders raw fonts with the build's rawfont tool; CTest names it
in LUMGUI_RAWFONT."""
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib
from pathlib import Path

TOP = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(TOP / "tools"))

import genres  # noqa: E402
from genres import cfg, credential, cursors, icons, pages, pinyin, skin, tables  # noqa: E402


def parse_cfg(data):
    """Sections of an etc file as {name: {key: value bytes}} (first key wins)."""
    sections, current = {}, None
    for line in data.split(b"\n"):
        if line.startswith(b"["):
            current = sections.setdefault(line[1:line.index(b"]")].decode(), {})
        elif line and current is not None:
            key, _, value = line.partition(b"=")
            current.setdefault(key.decode(), value)
    return sections


_shared = None


def shared_tree():
    """The tree of the repository's sources, written once for the cases that only read it."""
    global _shared
    if _shared is None:
        _shared = tempfile.TemporaryDirectory()
        genres.generate(TOP / "guiRes", _shared.name)
    return Path(_shared.name)


def tearDownModule():
    if _shared is not None:
        _shared.cleanup()


class SourceCopy:
    """A writable copy of guiRes/ for one case."""

    def __enter__(self):
        self.dir = Path(tempfile.mkdtemp())
        shutil.copytree(TOP / "guiRes", self.dir / "guiRes")
        return self.dir / "guiRes"

    def __exit__(self, *exc):
        shutil.rmtree(self.dir)


def read_cursor_file(data):
    """A cursor file read by the toolkit's rules: the hot spot and the grid it draws, top row first."""
    reserved, kind, _, width, height = struct.unpack_from("<HHHBB", data, 0)
    hot_x, hot_y, _, offset = struct.unpack_from("<HHII", data, 10)
    assert (reserved, kind, width, height) == (0, 2, 32, 32), "type 2, 32 x 32"
    planes, bits, _, image_size = struct.unpack_from("<HHII", data, offset + 12)
    assert planes == 1 and bits in (1, 4), "one layer of 1 or 4 bits"
    start = offset + 40 + (4 << bits)
    xor_size = 32 * (4 if bits == 1 else 16)
    assert image_size == xor_size + 128, "exactly the XOR image and the AND mask"
    assert len(data) == start + image_size, "nothing after the pixels"
    xor, mask = data[start:start + xor_size], data[start + image_size - 128:start + image_size]

    def bit(rows, row_bytes, x, y):
        return rows[(31 - y) * row_bytes + x // 8] >> (7 - x % 8) & 1

    def colour(x, y):
        if bits == 1:
            return 15 if bit(xor, 4, x, y) else 0
        byte = xor[(31 - y) * 16 + x // 2]
        return byte >> 4 if x % 2 == 0 else byte & 0x0F

    grid = [[None if bit(mask, 4, x, y) and not colour(x, y) else colour(x, y) for x in range(32)] for y in range(32)]
    return bits, (hot_x, hot_y), grid


def source_grid(cursor):
    """What a source's grid says: None where the screen shows through, else the standard colour index."""
    legend = {".": None, "X": 0, "o": 15, **cursor.colours}
    return [[legend[c] for c in row] for row in cursor.rows]


def edit(path, old, new):
    text = path.read_text(encoding="utf-8")
    assert old in text, f"{old!r} not in {path}"
    path.write_text(text.replace(old, new, 1), encoding="utf-8")


class GeneratedFile(unittest.TestCase):
    def test_sources_build_every_table_key_in_order(self):
        sections = parse_cfg(cfg.build(TOP / "guiRes"))
        for name, keys in (("mainwinmetrics", tables.MAIN_WIN_METRICS),
                           ("windowelementcolors", tables.WINDOW_ELEMENT_COLORS),
                           ("extracolors", tables.EXTRA_COLORS)):
            self.assertEqual(list(sections[name]), list(keys), name)

    def test_look_colours_have_red_in_the_low_byte(self):
        sections = parse_cfg(cfg.build(TOP / "guiRes"))
        self.assertEqual(sections["menuinfo"]["win_bkcolor"], b"0x28221E")      # #1E2228
        self.assertEqual(sections["windowelementcolors"]["bkc_control_selected"], b"0xF08C2D")  # #2D8CF0

    def test_commons_captions_in_both_languages(self):
        commons = parse_cfg(cfg.build(TOP / "guiRes"))["commons"]
        for key, zh in (("OK", "确定"), ("Cancel", "取消"), ("Previous", "上一步"), ("Yes", "是"),
                        ("No", "否"), ("Abort", "中止"), ("Retry", "重试"), ("Ignore", "忽略")):
            self.assertEqual(commons[f"{key}_cap0"], key.encode(), key)
            self.assertEqual(commons[f"{key}_cap1"], zh.encode("gb2312"), key)
        self.assertIn("attention_cap1", commons)
        self.assertIn("permission_cap1", commons)

    def test_pages_follow_global_defines_and_are_counted(self):
        data = cfg.build(TOP / "guiRes")
        sections = list(parse_cfg(data))
        pages = sections[sections.index("global_defines") + 1:]
        self.assertEqual(pages, sorted(p.stem for p in (TOP / "guiRes/pages").glob("*.page")))
        self.assertEqual(parse_cfg(data)["menuinfo"]["win_number"], str(len(pages)).encode())

    def test_output_is_stable_and_written_whole(self):
        with tempfile.TemporaryDirectory() as scratch:
            out = Path(scratch) / "tree"
            shutil.copytree(shared_tree(), out)
            genres.generate(TOP / "guiRes", out)
            self.assertEqual((out / cfg.NAME).read_bytes(), (shared_tree() / cfg.NAME).read_bytes())
            leftovers = [p.name for p in Path(out).rglob(".*") if p.name != ".stamp"]
            self.assertEqual(leftovers, [], "no temporary file is left behind")


class GeneratedCredential(unittest.TestCase):
    @unittest.skipUnless(os.environ.get(credential.TOOL_ENV), f"needs {credential.TOOL_ENV}")
    def test_the_built_in_credential_is_interactive_argon2id_and_the_same_each_time(self):
        first = credential.files(TOP / "guiRes")
        self.assertEqual([name for name, _ in first], [credential.NAME])
        self.assertRegex(first[0][1].decode(), r"^\$argon2id\$v=19\$m=65536,t=2,p=1\$[A-Za-z0-9+/]{22}\$[A-Za-z0-9+/]{43}\n$")
        self.assertEqual(credential.files(TOP / "guiRes"), first)


class GeneratedCursors(unittest.TestCase):
    def test_cursorinfo_names_every_cursor_in_index_order(self):
        info = parse_cfg(cfg.build(TOP / "guiRes"))["cursorinfo"]
        self.assertEqual(info["cursorpath"], b"../guiRes/tarsaRes/cursor/")
        self.assertEqual(info["cursornumber"], b"21")
        names = [info[f"cursor{i}"].decode() for i in range(21)]
        self.assertEqual(names[:2], ["arrow.cur", "ibeam.cur"])
        self.assertEqual(names[13], "busy.cur")
        self.assertEqual(len(set(names)), 21)

    def test_files_hold_the_grid_and_hot_spot_of_their_sources(self):
        for cursor in cursors.load_cursors(TOP / "guiRes"):
            with self.subTest(cursor=cursor.name):
                data = (shared_tree() / "cursor" / f"{cursor.name}.cur").read_bytes()
                bits, hot, grid = read_cursor_file(data)
                self.assertEqual(bits, 4 if cursor.colours else 1)
                self.assertEqual(hot, (cursor.hot_x, cursor.hot_y))
                self.assertEqual(grid, source_grid(cursor))

    def test_a_cursor_whose_source_is_gone_leaves_the_tree(self):
        with SourceCopy() as src, tempfile.TemporaryDirectory() as out:
            genres.generate(src, out)
            (src / "cursors/zoom_out.cursor").rename(src / "cursors/zoom_minus.cursor")
            genres.generate(src, out)
            self.assertFalse((Path(out) / "cursor/zoom_out.cur").exists())
            self.assertTrue((Path(out) / "cursor/zoom_minus.cur").exists())

    def test_the_indexes_run_from_0_without_a_gap(self):
        with SourceCopy() as src, tempfile.TemporaryDirectory() as out:
            (src / "cursors/help.cursor").unlink()
            with self.assertRaises(genres.SourceError) as caught:
                genres.generate(src, out)
            self.assertIn("no cursor has index 11", str(caught.exception))


TREE_PREFIX = "../guiRes/tarsaRes/"


def read_png(data, pixels=True):
    """A PNG of 8-bit RGB or RGBA read whole: (width, height, rows of (r, g, b, a) tuples, or None
    without 'pixels')."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "PNG signature"
    pos, chunks = 8, []
    while pos < len(data):
        (length,) = struct.unpack_from(">I", data, pos)
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        (crc,) = struct.unpack_from(">I", data, pos + 8 + length)
        assert crc == zlib.crc32(kind + body) & 0xFFFFFFFF, f"CRC of {kind}"
        chunks.append((kind, body))
        pos += 12 + length
    assert [k for k, _ in chunks][0] == b"IHDR" and chunks[-1][0] == b"IEND", "IHDR first, IEND last"
    width, height, depth, colour, compression, filtering, interlace = struct.unpack(">IIBBBBB", chunks[0][1])
    assert (depth, compression, filtering, interlace) == (8, 0, 0, 0) and colour in (2, 6), "8-bit RGB(A)"
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(b"".join(body for kind, body in chunks if kind == b"IDAT"))
    stride = width * channels
    assert len(raw) == height * (stride + 1), "one filter byte and one row per line"
    rows, previous = [], bytes(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride) if kind else ():
            left = line[i - channels] if i >= channels else 0
            up, corner = previous[i], previous[i - channels] if i >= channels else 0
            estimate = left + up - corner
            paeth = min((left, up, corner), key=lambda v: abs(estimate - v))  # ties go to the earlier one
            line[i] = (line[i] + (left, up, (left + up) // 2, paeth)[kind - 1]) & 0xFF
        previous = bytes(line)
        if pixels:
            rows.append([tuple(line[x * channels:(x + 1) * channels]) + ((255,) if channels == 3 else ())
                         for x in range(width)])
    return width, height, rows if pixels else None


def read_icon_file(data):
    """An icon file read by the toolkit's rules: [(width, height, rows of colours or None where clear)]."""
    reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    assert kind == 1 and count > 0, "icon type, at least one image"
    images = []
    for i in range(count):
        width, height, colours, _, planes, bits, _, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
        assert width % 16 == 0 and height % 16 == 0 and colours in (0, 2, 16) and planes in (0, 1) and bits <= 8
        header_planes, header_bits = struct.unpack_from("<HH", data, offset + 12)
        assert header_planes == 1 and header_bits == 8, "the toolkit converts 1, 4 and 8 bits; we write 8"
        table = offset + 40
        palette = [tuple(data[table + 4 * k + 2 - c] for c in range(3)) for k in range(256)]
        xor_row, mask_row = (width + 3) & ~3, ((width >> 3) + 3) & ~3
        xor = table + 4 * 256
        mask = xor + xor_row * height
        assert len(data) >= mask + mask_row * height, "both images are in the file"
        rows = []
        for y in range(height):
            source = height - 1 - y  # bottom-up
            row = []
            for x in range(width):
                index = data[xor + source * xor_row + x]
                clear = data[mask + source * mask_row + x // 8] >> (7 - x % 8) & 1
                # The screen shows through only where the mask is set and the image is black.
                row.append(None if clear and palette[index] == (0, 0, 0) else palette[index])
                assert not clear or palette[index] == (0, 0, 0), "clear pixels XOR with black"
            rows.append(row)
        images.append((width, height, rows))
    return images


def named_files(sections):
    """(section, key, path under the tree) of every file a configuration names."""
    named = []
    for section, folder_key, keys in (("bitmapinfo", "bitmappath", None), ("iconinfo", "iconpath", None),
                                      ("cursorinfo", "cursorpath", None)):
        if section not in sections:
            continue
        entries = sections[section]
        folder = entries[folder_key].decode()
        for key, value in entries.items():
            if key != folder_key and not key.endswith("number"):
                named.append((section, key, folder + value.decode()))
    if "bgpicture" in sections:
        named.append(("bgpicture", "file", sections["bgpicture"]["file"].decode()))
    for section in ("popupmenu", "startmenu"):
        for key, value in sections.get(section, {}).items():
            if key != "bmpnumber":
                named.append((section, key, value.decode()))
    return named


class GeneratedTree(unittest.TestCase):
    """The whole tree, as the shared one holds it."""

    @classmethod
    def setUpClass(cls):
        cls.out = shared_tree()
        cls.main = parse_cfg((cls.out / cfg.NAME).read_bytes())
        cls.aux = parse_cfg((cls.out / cfg.AUX_NAME).read_bytes())
        cls.read = {}

    def tree_path(self, named):
        self.assertTrue(named.startswith(TREE_PREFIX), f"{named} is a path from build/bin into the tree")
        return self.out / named[len(TREE_PREFIX):]

    def picture(self, output, name):
        key = (output.folder, name)
        if key not in self.read:
            path = self.tree_path(f"{TREE_PREFIX}{output.folder}/{name}.png")
            self.read[key] = read_png(path.read_bytes())
        return self.read[key]

    def test_every_named_file_exists_and_reads(self):
        readers = {".png": lambda data: read_png(data, pixels=False), ".ico": read_icon_file,
                   ".cur": read_cursor_file}
        for file_name, sections in ((cfg.NAME, self.main), (cfg.AUX_NAME, self.aux)):
            named = named_files(sections)
            self.assertGreater(len(named), 64, file_name)
            for section, key, path in named:
                with self.subTest(cfg=file_name, section=section, key=key):
                    data = self.tree_path(path).read_bytes()
                    readers[Path(path).suffix](data)

    def test_picture_lists_stand_before_the_pages_and_count_their_lines(self):
        order = list(self.main)
        for section in ("bitmapinfo", "iconinfo", "bgpicture", "popupmenu", "startmenu"):
            self.assertLess(order.index(section), order.index("global_defines"), section)
        for section in ("popupmenu", "startmenu"):
            keys = list(self.main[section])
            self.assertEqual(keys[0], "bmpnumber", f"[{section}]: only lines after bmpnumber are pictures")
            self.assertEqual(int(self.main[section]["bmpnumber"]), len(keys) - 1, section)
        self.assertIn("video_bmp", self.main["startmenu"])
        pages = order[order.index("global_defines") + 1:]
        self.assertEqual(self.main["menuinfo"]["win_number"], str(len(pages)).encode())
        self.assertEqual(list(self.aux), ["bitmapinfo", "menuinfo", "alarmexception", "playback", "sidebar"],
                         "the auxiliary file feeds its skin and the pages it lays out anew")

    def test_an_auxiliary_page_keeps_the_main_entries_in_order_with_its_own_rects(self):
        # The toolkit reads the auxiliary page by the main page's counts.
        for page in ("playback", "sidebar"):
            with self.subTest(page=page):
                self.assertEqual(list(self.aux[page]), list(self.main[page]))
        self.assertEqual(self.aux["sidebar"]["win_sidebar_y"], b"40")
        self.assertEqual(self.aux["sidebar"]["win_sidebar_h"], b"408", "between the bars of a 576-line screen")
        self.assertEqual(self.main["sidebar"]["win_sidebar_h"], b"600")
        self.assertEqual(self.aux["sidebar"]["calendar_h"], self.main["sidebar"]["calendar_h"], "left as it was")
        self.assertEqual(self.aux["playback"]["playback_err_fail_cap0"], self.main["playback"]["playback_err_fail_cap0"])
        self.assertEqual(self.aux["playback"]["playback_bt_bg_bmp"], self.main["playback"]["playback_bt_bg_bmp"])

    def test_page_pictures_follow_the_pages_bmpnumber(self):
        keys = list(self.main["recordmenu"])
        at = keys.index("bmpnumber")
        pictures = keys[at + 1:]
        self.assertEqual(int(self.main["recordmenu"]["bmpnumber"]), len(pictures))
        self.assertIn("schedule_sel_bmp", pictures)
        for key in pictures:
            with self.subTest(key=key):
                width, height, _ = read_png(self.tree_path(self.main["recordmenu"][key].decode()).read_bytes(),
                                            pixels=False)
                self.assertEqual((width, height), (28, 28))
        self.assertEqual(self.main["coresample"]["bmpnumber"], b"0", "a page without pictures")

    def test_bitmapinfo_names_the_64_stock_pictures_and_8_system_bitmaps(self):
        for sections in (self.main, self.aux):
            info = sections["bitmapinfo"]
            self.assertEqual(info["bitmapnumber"], b"8")
            self.assertEqual(len(skin.STOCK_NAMES), 64)
            for name in skin.STOCK_NAMES + tuple(f"bitmap{i}" for i in range(8)):
                self.assertIn(name, info)
                self.assertLessEqual(len(info[name]), 255, name)
        self.assertNotEqual(self.main["bitmapinfo"]["bitmappath"], self.aux["bitmapinfo"]["bitmappath"])
        self.assertEqual(self.main["bgpicture"]["position"], b"center")
        self.assertLessEqual(len(self.main["bgpicture"]["file"]), 128)

    def test_icons_hold_a_large_and_a_small_image(self):
        info = self.main["iconinfo"]
        self.assertEqual(info["iconnumber"], b"5")
        for i in range(5):
            with self.subTest(icon=i):
                data = self.tree_path(info["iconpath"].decode() + info[f"icon{i}"].decode()).read_bytes()
                images = read_icon_file(data)
                self.assertEqual([(w, h) for w, h, _ in images], [(32, 32), (16, 16)])
                for _, _, rows in images:
                    cells = [p for row in rows for p in row]
                    self.assertGreater(sum(p is not None for p in cells), len(cells) // 3, "mostly drawn")
                    self.assertIsNone(rows[0][0], "corners show the screen")

    def test_pictures_cut_into_the_cells_their_controls_take(self):
        # name: (columns, rows) of equal cells, or "strip" for a picture of three equal parts
        cuts = {
            "checkbox": (2, 2), "radiobutton": (2, 3), "onoff": (2, 2), "onoffSel": (2, 1), "onoff3state": (3, 3),
            "button_arrow": (3, 2), "downarrow": (1, 2), "spin_updown_arrow": (1, 4), "updownarrow": (1, 4),
            "leftrightarrow": (2, 1), "corners": (2, 2), "editcorner": (2, 2), "editcorner_dis": (2, 2),
            "sys_caption_boxes": (4, 1), "sys_scroll_arrows": (4, 2),
        }
        strips = ("caption", "winextra_caption", "pushbutton", "pushbutton_hilite", "framebutton",
                  "framebutton_hilite", "framebutton_disable", "listv_head", "propsheet_h_light",
                  "propsheet_h_dark", "edit_bk", "edit_bk_dis", "ed", "timebar_bk", "trackbar", "trackbarsel",
                  "trackbarsel_dis", "slider_h_bk")
        for output in skin.OUTPUTS:
            size = {name: self.picture(output, name)[:2] for name in skin.STOCK_NAMES + skin.SYSTEM_BITMAPS}
            for name, (columns, rows) in cuts.items():
                w, h = size[name]
                self.assertEqual((w % columns, h % rows), (0, 0), f"{output.folder} {name} {w}x{h}")
            for name in strips:
                self.assertEqual(size[name][0] % 3, 0, f"{output.folder} {name} is three equal parts")
            (w, h), (cw, ch) = size["onoff"], size["onoffSel"]
            self.assertEqual((w, h // 2), (cw, ch), "the focused switch has the switch's cells")
            self.assertEqual(size["onoff3state"], (w // 2 * 3, h // 2 * 3))
            self.assertGreaterEqual(size["checkmark"], (33, 11))  # 11 x 11 parts at x 0, 11, 22
            self.assertGreaterEqual(size["button"][0], 48)        # the 16 x 16 cell at x 32
            self.assertGreaterEqual(size["button"][1], 16)
            self.assertEqual(size["ed"][1], size["updownarrow"][1] // 2, "a field is two arrow rows high")
            self.assertEqual(size["spin_updown_arrow"][1] // 2, size["downarrow"][1], "spin and drop-down boxes align")
            for name in ("date", "time"):
                self.assertLessEqual(size[name][0], size["downarrow"][0], f"{name} fits the arrow box")
            self.assertGreater(size["trackbar_hslider"][1], 15, "the thumb's transparent point (0, 15) lies inside")
            for name in ("trackbar_hslider", "trackbar_hslider_dis"):
                pixels = self.picture(output, name)[2]
                key = pixels[15][0]
                self.assertEqual(key[3], 0, f"{output.folder} {name}: the key point is clear")
                drawn = [p for row in pixels for p in row if p[3] > 0 and p[:3] == key[:3]]
                self.assertEqual(drawn, [], f"{output.folder} {name}: no drawn pixel has the key's colour")
            self.assertEqual(size["timebar_hour"][0], 2, "the hour mark is 2 pixels wide")
            for fg in ("zoomin_fg_normal", "zoomin_fg_dis", "zoomout_fg_normal", "zoomout_fg_dis"):
                for bg in ("zoom_bk_normal", "zoom_bk_hover"):
                    self.assertLessEqual(size[fg], size[bg], "a zoom face fits its background")
            bands = {size[name][0] for name in ("calendar_bk_year", "calendar_bk_week", "calendar_bk_day",
                                                "calendar_year", "calendar_week", "calendar_day", "calendar_focus")}
            self.assertEqual(len(bands), 1, "calendar pictures share the column width")
        main_caption, aux_caption = (self.picture(o, "caption")[1] for o in skin.OUTPUTS)
        self.assertLess(aux_caption, main_caption, "the auxiliary output's skin is drawn smaller")

    def test_every_control_state_has_its_own_face(self):
        def cells_of(output, name, columns, rows):
            w, h, pixels = self.picture(output, name)
            cw, ch = w // columns, h // rows
            return [[pixels[r * ch + y][c * cw:(c + 1) * cw] for y in range(ch)]
                    for r in range(rows) for c in range(columns)]

        def whole(output, name):
            return [self.picture(output, name)[2]]

        def seen(face):
            # The face over the page background, pixel by pixel.
            bg = (0x1E, 0x22, 0x28)
            return [tuple((c * p[3] + g * (255 - p[3])) // 255 for c, g in zip(p, bg)) for row in face for p in row]

        def distinct(a, b):
            # At least a few pixels differ clearly.
            return sum(max(abs(x - y) for x, y in zip(p, q)) >= 24 for p, q in zip(a, b)) >= 4

        groups = (
            ("checkbox", lambda o: cells_of(o, "checkbox", 2, 2)),
            ("radiobutton", lambda o: cells_of(o, "radiobutton", 2, 3)),
            ("onoff and onoffSel", lambda o: cells_of(o, "onoff", 2, 2) + cells_of(o, "onoffSel", 2, 1)),
            ("onoff3state", lambda o: cells_of(o, "onoff3state", 3, 3)),
            ("button_arrow", lambda o: cells_of(o, "button_arrow", 3, 2)),
            ("button", lambda o: cells_of(o, "button", 3, 1)),
            ("spin_updown_arrow", lambda o: cells_of(o, "spin_updown_arrow", 1, 4)),
            ("updownarrow", lambda o: cells_of(o, "updownarrow", 1, 4)),
            ("downarrow", lambda o: cells_of(o, "downarrow", 1, 2)),
            ("push strips", lambda o: whole(o, "pushbutton") + whole(o, "pushbutton_hilite")),
            ("frame strips", lambda o: whole(o, "framebutton") + whole(o, "framebutton_hilite")
             + whole(o, "framebutton_disable")),
            ("tabs", lambda o: whole(o, "propsheet_h_light") + whole(o, "propsheet_h_dark")),
            ("thumbs", lambda o: whole(o, "trackbar_hslider") + whole(o, "trackbar_hslider_dis")),
            ("grooves", lambda o: whole(o, "trackbar") + whole(o, "trackbarsel") + whole(o, "trackbarsel_dis")),
            ("zoom", lambda o: whole(o, "zoom_bk_normal") + whole(o, "zoom_bk_hover")),
            ("zoom in", lambda o: whole(o, "zoomin_fg_normal") + whole(o, "zoomin_fg_dis")),
            ("zoom out", lambda o: whole(o, "zoomout_fg_normal") + whole(o, "zoomout_fg_dis")),
            ("edit", lambda o: whole(o, "edit_bk") + whole(o, "edit_bk_dis")),
            ("edit corners", lambda o: whole(o, "editcorner") + whole(o, "editcorner_dis")),
            ("scroll arrows", lambda o: cells_of(o, "sys_scroll_arrows", 4, 2)),
        )
        for output in skin.OUTPUTS:
            for group, faces in groups:
                found = [seen(face) for face in faces(output)]
                for i in range(len(found)):
                    for j in range(i + 1, len(found)):
                        self.assertTrue(distinct(found[i], found[j]), f"{output.folder} {group}: faces {i} and {j}")

    def test_result_list_pictures_fit_their_rows_whole_and_centred(self):
        # The lists take the first line of a name; their rows are 3/2 of the font height.
        first = {}
        for key, value in dict(cfg_sections((self.out / cfg.NAME).read_bytes()))["commons"]:
            first.setdefault(key, value)
        font = int(re.search(r"^height\s*=\s*(\d+)", (TOP / "guiRes/conf/fonts.ini").read_text(), re.M).group(1))
        seen = {}
        for key in ("listv_bmp_play", "listv_bmp_lock", "listv_bmp_unlock"):
            with self.subTest(key=key):
                self.assertIn(key, first)
                width, height, rows = read_png(self.tree_path(first[key].decode()).read_bytes())
                self.assertLessEqual(height, font * 3 // 2, "taller than the row it sits in")
                drawn = [(x, y) for y in range(height) for x in range(width) if rows[y][x][3] > 0]
                xs, ys = [x for x, _ in drawn], [y for _, y in drawn]
                self.assertTrue(min(xs) > 0 and min(ys) > 0 and max(xs) < width - 1 and max(ys) < height - 1,
                                "the mark reaches the picture's edge")
                self.assertGreaterEqual(max(ys) - min(ys) + 1, height * 5 // 8, "too small to read")
                self.assertLessEqual(abs(min(xs) + max(xs) + 1 - width), 2, "off the middle across")
                self.assertLessEqual(abs(min(ys) + max(ys) + 1 - height), 1, "off the middle down")
                seen[key] = rows
        self.assertNotEqual(seen["listv_bmp_lock"], seen["listv_bmp_unlock"])

    def test_all_files_are_stable_and_stale_pictures_leave(self):
        with tempfile.TemporaryDirectory() as other:
            stray = Path(other) / skin.MAIN.folder / "old.png"
            stray.parent.mkdir(parents=True)
            stray.write_bytes(b"")
            genres.generate(TOP / "guiRes", other)
            self.assertFalse(stray.exists())
            mine = sorted(p.relative_to(self.out) for p in self.out.rglob("*") if p.is_file())
            theirs = sorted(p.relative_to(other) for p in Path(other).rglob("*") if p.is_file())
            self.assertEqual(mine, theirs)
            for path in mine:
                self.assertEqual((self.out / path).read_bytes(), (Path(other) / path).read_bytes(), str(path))


def cfg_sections(data):
    """Sections of an etc file in order, each with its key lines in order: [(name, [(key, value)])]."""
    sections = []
    for line in data.split(b"\n"):
        if line.startswith(b"["):
            sections.append((line[1:line.index(b"]")].decode(), []))
        elif line and sections:
            key, _, value = line.partition(b"=")
            sections[-1][1].append((key.decode(), value))
    return sections


_SUFFIX = re.compile(r"_cap\d+$|_[xywh]$")


def layout_pages(data):
    """The pages of a layout file as the layout reader takes them:
    [(page key, caption 0, [(control key, caption 0 or None)])]."""
    sections = cfg_sections(data)
    names = [name for name, _ in sections]
    pages = []
    for name, lines in sections[names.index("global_defines") + 1:]:
        values = dict(lines)
        controls = []
        for key, value in lines:
            if key == "bmpnumber":
                break
            if key != "controlnumber" and not key.startswith("caption_lang") and not _SUFFIX.search(key):
                controls.append((key, values.get(f"{key}_cap0")))
        assert len(controls) == int(values["controlnumber"]), name
        pages.append((name, values["caption_lang0"], controls))
    return pages


def read_string_file(data):
    """A string file read by the toolkit's rules: (display name, [(section, [caption bytes])]). A line is
    classified after its leading blanks; '#' and ';' start comments; '[' a section; any other line, empty ones
    in a section too, is a caption: its text up to '=', '#' or ';', trailing blanks removed."""
    name, sections = None, []
    lines = data.split(b"\n")
    if lines[-1] == b"":
        lines.pop()
    for raw in lines:
        line = raw.lstrip(b" \t")
        if line[:1] in (b"#", b";"):
            continue
        if line[:1] == b"[":
            sections.append((re.split(rb"[]#;]", line[1:], maxsplit=1)[0].strip(b" \t").decode(), []))
            continue
        text = re.split(rb"[=#;]", line, maxsplit=1)[0].rstrip(b" \t")
        if sections:
            sections[-1][1].append(text)
        elif name is None and line:
            name = text
    return name, sections


RAWFONT = os.environ.get("LUMGUI_RAWFONT")


def render_cells(face, characters, size):
    """Each character drawn from the TrueType face at that size by the rasteriser, in a cell high enough
    for marks above and below."""
    lines = "".join(f"{ord(c):X}\n" for c in characters).encode()
    done = subprocess.run([RAWFONT, str(face), "0", str(size), str(2 * size), str(size * 3 // 2), str(size)],
                          input=lines, capture_output=True, check=True)
    cell = 2 * size * ((size + 7) // 8)
    return [done.stdout[i * cell:(i + 1) * cell] for i in range(len(characters))]


# The toolkit's charsets of double-byte raw fonts: glyph count and glyph index of a character's bytes.
RAW_CHARSETS = {
    "GB2312-0": (8178, lambda b: (b[0] - 0xA1) * 94 + b[1] - 0xA1),
    "EUC-KR": (8836, lambda b: (b[0] - 0xA1) * 94 + b[1] - 0xA1),
    "JISX0208-1": (8694, lambda b: ((b[0] - 0x81) if b[0] <= 0x9F else (b[0] - 0xE0 + 31)) * 189 + b[1] - 0x40),
    "BIG5": (13973, lambda b: (b[0] - 0xA1) * 157 + (b[1] - 0x40 if b[1] < 0x80 else b[1] - 0x62)),
}
# A position of each charset that no character takes.
UNASSIGNED = {"GB2312-0": b"\xAA\xA1", "EUC-KR": b"\xAD\xA1", "JISX0208-1": b"\x81\x7F", "BIG5": b"\xA3\xC0"}
CODECS = {"GB2312-0": "gb2312", "EUC-KR": "euc_kr", "JISX0208-1": "shift_jis", "BIG5": "big5",
          "ISO8859-1": "latin-1", "ISO8859-2": "iso8859_2", "ISO8859-4": "iso8859_4", "ISO8859-5": "iso8859_5",
          "ISO8859-7": "iso8859_7", "ISO8859-8": "iso8859_8", "ISO8859-9": "iso8859_9",
          "ISO8859-11": "iso8859_11", "UTF-8": "utf-8"}


def parse_font_name(name):
    """type, family, style, width, height, [charsets] of a device-font name."""
    kind, family, style, width, height, charsets = name.split("-", 5)
    assert len(style) == 6 and style[0] in "rcbkdlm" and style[1] in "rio*", name
    return kind, family, style, int(width), int(height), charsets.split(",")


class RawFont:
    """A raw bitmap font file read by the format's rules."""

    def __init__(self, name, data):
        kind, self.family, _, self.width, self.height, charsets = parse_font_name(name)
        assert kind == "rbf", name
        self.charset = charsets[0]
        self.count, self.glyph_index = RAW_CHARSETS[self.charset]
        self.glyph_size = self.height * ((self.width + 7) // 8)
        assert len(data) >= self.count * self.glyph_size, f"{name}: the file is short"
        self.data = data

    def glyph(self, character):
        """Rows of 0/1 of a character's glyph."""
        return self.glyph_at(character.encode(CODECS[self.charset]))

    def glyph_at(self, character):
        index = self.glyph_index(character)
        assert 0 <= index < self.count
        glyph = self.data[index * self.glyph_size:(index + 1) * self.glyph_size]
        pitch = (self.width + 7) // 8
        return [[glyph[y * pitch + x // 8] >> (7 - x % 8) & 1 for x in range(self.width)] for y in range(self.height)]


# The language indexes the toolkit counts available, and the indexes each font entry is tied to (None:
# always loaded). System and raw entries past these are always loaded, TrueType entries never.
AVAILABLE = {0} | set(range(2, 30))
SYSTEM_FONT_TIES = {0: None, 1: {1}, 2: {15, 26}, 3: {17}, 4: {22}, 5: {23}, 6: {24}}
RAW_FONT_TIES = {0: {1}, 1: {17}, 2: {22}, 3: {23}}
TRUETYPE_FONT_TIES = {0: None, 1: {24}, 2: {26}}


def loaded(ties, entry, later):
    tie = ties.get(entry, later)
    return tie is None or bool(tie & AVAILABLE)


class GeneratedLanguagesAndFonts(unittest.TestCase):
    """The string files and fonts of the whole tree, as the shared one holds them."""

    @classmethod
    def setUpClass(cls):
        cls.out = shared_tree()
        cls.layout = (cls.out / cfg.NAME).read_bytes()
        cls.main = parse_cfg(cls.layout)
        cls.pages = layout_pages(cls.layout)
        cls.strings = {}
        for path in sorted((cls.out / "string").iterdir()):
            index = int(re.fullmatch(r"gui_value(\d+)\.cfg", path.name).group(1))
            cls.strings[index] = read_string_file(path.read_bytes())

    def tree_file(self, named):
        self.assertTrue(named.startswith(TREE_PREFIX), named)
        return self.out / named[len(TREE_PREFIX):]

    def test_string_files_hold_exactly_the_layout_lines_in_layout_order(self):
        self.assertTrue({2, 17, 24, 30} <= set(self.strings), "Russian, Japanese, Thai and Hebrew")
        for index, (name, sections) in self.strings.items():
            with self.subTest(index=index):
                self.assertTrue(name, "the first line names the language")
                self.assertEqual([s for s, _ in sections], ["winsCaptions"] + [page for page, _, _ in self.pages])
                self.assertEqual(len(sections[0][1]), len(self.pages), "one window caption per page")
                for (page, _, controls), (_, captions) in zip(self.pages, sections[1:]):
                    self.assertEqual(len(captions), len(controls), f"one line per control of {page}")

    def test_commons_texts_are_translated(self):
        cases = (  # (index, control, text)
            (2, "Cancel", "Отмена"), (2, None, "Общие"), (17, "Cancel", "キャンセル"), (17, "Yes", "はい"),
            (24, "OK", "ตกลง"), (24, "permission", "คุณไม่มีสิทธิ์ดำเนินการนี้"), (30, "Cancel", "ביטול"),
            (30, "Retry", "נסה שוב"), (5, "No", "Όχι"), (6, "Previous", "Zurück"), (14, "Yes", "Sí"),
        )
        page_keys = [page for page, _, _ in self.pages]
        control_keys = [key for key, _ in self.pages[page_keys.index("commons")][2]]
        for index, control, text in cases:
            with self.subTest(index=index, control=control):
                sections = dict(self.strings[index][1])
                if control:
                    line = sections["commons"][control_keys.index(control)]
                else:
                    line = sections["winsCaptions"][page_keys.index("commons")]
                self.assertEqual(line.decode(CODECS[genres.languages.LANGUAGES[index].charset]), text)
        names = {index: name.decode(CODECS[genres.languages.LANGUAGES[index].charset])
                 for index, (name, _) in self.strings.items()}
        self.assertEqual((names[2], names[17], names[24], names[30]), ("Русский", "日本語", "ไทย", "עברית"))

    def test_every_named_font_file_exists(self):
        plan = genres.fonts.load(TOP / "guiRes")
        faces = {face.file_name: face.path for face in plan.faces.values()}
        for section in ("rawbitmapfonts", "truetypefonts"):
            entries = self.main[section]
            for i in range(int(entries["font_number"])):
                with self.subTest(section=section, entry=i):
                    path = self.tree_file(entries[f"fontfile{i}"].decode())
                    data = path.read_bytes()
                    if section == "truetypefonts":
                        self.assertIn(data[:4], (b"\x00\x01\x00\x00", b"true", b"ttcf"))
                        original = faces[path.name].read_bytes()
                        if path.name == plan.faces["thai"].file_name:
                            self.assert_line_fitted(data, original)
                        else:
                            self.assertEqual(data, original, "a plain copy of the package's file")
                    else:
                        RawFont(entries[f"name{i}"].decode(), data)

    def assert_line_fitted(self, data, original):
        """The thai face's copy: the package's file with a shorter line in hhea."""
        count = struct.unpack_from(">H", original, 4)[0]
        hhea = next(struct.unpack_from(">I", original, 12 + 16 * i + 8)[0] for i in range(count)
                    if original[12 + 16 * i:16 + 16 * i] == b"hhea")
        self.assertEqual(data[:hhea + 4] + data[hhea + 8:], original[:hhea + 4] + original[hhea + 8:],
                         "only the ascender and descender change")
        ascender, descender = struct.unpack_from(">hh", data, hhea + 4)
        declared_ascender, declared_descender = struct.unpack_from(">hh", original, hhea + 4)
        self.assertTrue(0 < ascender < declared_ascender and declared_descender < descender <= 0,
                        (ascender, descender, declared_ascender, declared_descender))

    def sizes(self):
        """The system fonts' height, then the extra sizes."""
        extra = self.main["extrafontsize"]
        height = parse_font_name(self.main["systemfont"]["font0"].decode())[4]
        return [height] + [int(extra[f"extra_font{i}"]) for i in range(int(extra["extra_number"]))]

    def test_raw_fonts_parse_back_with_their_glyphs_in_charset_order(self):
        entries = self.main["rawbitmapfonts"]
        fonts = [RawFont(entries[f"name{i}"].decode(), self.tree_file(entries[f"fontfile{i}"].decode()).read_bytes())
                 for i in range(int(entries["font_number"]))]
        self.assertEqual({(f.charset, f.height) for f in fonts},
                         {(c, h) for c in RAW_CHARSETS for h in self.sizes()}, "every charset at every size")
        for font in fonts:
            with self.subTest(charset=font.charset, size=font.height):
                self.assertEqual(len(font.data), font.count * font.glyph_size, "nothing after the glyphs")
                self.assertFalse(any(map(any, font.glyph("\u3000"))), "the ideographic space is blank")
                self.assertFalse(any(map(any, font.glyph_at(UNASSIGNED[font.charset]))), "a free position is blank")
                stroke = font.glyph("一")
                rows = [y for y, row in enumerate(stroke) if any(row)]
                self.assertLessEqual(len(rows), 2 + font.height // 12, "'一' is one horizontal stroke")
                self.assertGreaterEqual(max(sum(row) for row in stroke), font.width * 2 // 3)
                self.assertLess(rows[0], font.height - 2, "it stands above the baseline")
                centre = font.glyph("中")
                self.assertTrue(all(row[font.width // 2 - 1] or row[font.width // 2] for row in centre[2:-3]),
                                "'中' has its vertical stroke in the middle")
                self.assertNotEqual(font.glyph("口"), centre)

    def device_fonts(self):
        """The device fonts the toolkit loads, raw fonts first, in load order:
        [(type, family, charset, height or None for TrueType, file)]."""
        devices = []
        raw = self.main["rawbitmapfonts"]
        for i in range(int(raw["font_number"])):
            if loaded(RAW_FONT_TIES, i, {0}):
                kind, family, _, _, height, charsets = parse_font_name(raw[f"name{i}"].decode())
                devices.append((kind, family, charsets[0], height, raw[f"fontfile{i}"].decode()))
        truetype = self.main["truetypefonts"]
        for i in range(int(truetype["font_number"])):
            if loaded(TRUETYPE_FONT_TIES, i, set()):
                kind, family, _, _, _, charsets = parse_font_name(truetype[f"name{i}"].decode())
                devices += [(kind, family, c, None, truetype[f"fontfile{i}"].decode()) for c in charsets]
        return devices

    def system_font(self, lang):
        """(type, family, charset) of the first loaded system font entry in the language's charset; entry 0
        takes the language's charset when that is single-byte, else ISO8859-1."""
        system = self.main["systemfont"]
        single = CODECS[lang.charset] != "utf-8" and lang.charset not in RAW_CHARSETS
        for i in range(int(system["font_number"])):
            if loaded(SYSTEM_FONT_TIES, i, {0}):
                kind, family, _, _, _, charsets = parse_font_name(system[f"font{i}"].decode())
                charset = (lang.charset if single else "ISO8859-1") if i == 0 else charsets[0]
                if charset == lang.charset:
                    return kind, family, charset
        return None

    def test_every_language_binds_a_font_that_draws_its_script(self):
        """Each language of the table gets a system font whose device font matches it in type, family and
        charset at every size (the toolkit's first choice, not its fallback), and that font draws the
        language's texts."""
        self.assertLessEqual(int(self.main["systemfont"]["font_number"]) + len(self.sizes()) - 1, 10)
        devices = self.device_fonts()
        multibyte = [d for d in devices if d[2] in RAW_CHARSETS or d[2] == "UTF-8"]
        single_byte = [d for d in devices if d not in multibyte]

        def bind(kind, family, charset, size, code):
            pool = multibyte if charset in RAW_CHARSETS or charset == "UTF-8" else single_byte
            if charset == "UTF-8" and code == 8:
                return pool[-1]  # the toolkit's rule for that language
            fits = [d for d in pool if d[:3] == (kind, family, charset)]
            self.assertTrue(fits, f"no {kind}-{family} font in {charset}")
            return min(fits, key=lambda d: abs((d[3] or size) - size))  # the earliest of the nearest

        for lang in genres.languages.LANGUAGES:
            with self.subTest(language=lang.index):
                chosen = self.system_font(lang)
                self.assertIsNotNone(chosen, "a system font entry in the language's charset is loaded")
                for size in self.sizes():
                    device = bind(*chosen, size, lang.code)
                    self.assertIn(device[3], (None, size), "raw fonts come in every size")
                self.check_draws(lang, bind(*chosen, self.sizes()[0], lang.code))

    def check_draws(self, lang, device):
        texts = []
        if lang.index in self.strings:
            name, sections = self.strings[lang.index]
            texts = [name] + [line for _, lines in sections for line in lines]
        elif lang.index == 1:
            texts = [value for _, lines in cfg_sections(self.layout) for key, value in lines
                     if key.endswith("_cap1") or key == "caption_lang1"]
        characters = sorted({c for t in texts for c in t.decode(CODECS[lang.charset]) if not c.isspace()})
        if device[2] in RAW_CHARSETS:
            font = RawFont(f"rbf-{device[1]}-rrncnn-{device[3]}-{device[3]}-{device[2]}",
                           self.tree_file(device[4]).read_bytes())
            characters = [c for c in characters if ord(c) >= 0x80]  # ASCII goes to the single-byte font
            blank = [c for c in characters if not any(map(any, font.glyph(c)))]
        else:
            cells = render_cells(self.tree_file(device[4]), characters, self.sizes()[0]) if characters else []
            blank = [c for c, cell in zip(characters, cells) if not any(cell)]
        self.assertEqual(blank, [], f"{lang.name}: characters its font does not draw")

    def test_a_page_added_later_lands_in_every_string_file_in_english(self):
        with SourceCopy() as src, tempfile.TemporaryDirectory() as out:
            (src / "pages/zz_added.page").write_text(
                "[page]\ncaption.en = Added page\ncaption.zh = 新页\n\n"
                "[control lbl_note]\nclass = hint\ncaption.en = Note\ncaption.zh = 注意\n\n"
                "[control list_items]\nclass = listview\nrect = 10, 10, 100, 100\n", encoding="utf-8")
            edit(src / "lang/ru.lang", "Retry      = Повторить\n", "")
            # Every language shows the new page in English until it is translated.
            (src / "lang/unfinished.txt").write_text(
                "\n".join(path.stem for path in (src / "lang").glob("*.lang")) + "\n", encoding="utf-8")
            genres.generate(src, out)
            for path in sorted((Path(out) / "string").iterdir()):
                with self.subTest(file=path.name):
                    _, sections = read_string_file(path.read_bytes())
                    self.assertEqual(sections[-1], ("zz_added", [b"Note", b""]))
                    self.assertEqual(sections[0][1][-1], b"Added page")
            russian = dict(read_string_file((Path(out) / "string/gui_value2.cfg").read_bytes())[1])
            self.assertEqual(russian["commons"][6], b"Retry", "an untranslated text is English")

    def test_a_language_source_must_name_a_string_file_language(self):
        for tag in ("xx", "en", "zh"):
            with self.subTest(tag=tag), SourceCopy() as src, tempfile.TemporaryDirectory() as out:
                shutil.copy(src / "lang/de.lang", src / f"lang/{tag}.lang")
                with self.assertRaises(genres.SourceError) as caught:
                    genres.generate(src, out)
                self.assertIn("names no language of a string file", str(caught.exception))


class LanguageTexts(unittest.TestCase):
    """Texts translated once for every place, what counts as English left in a language, and the build
    that stops for a finished language still showing English."""

    def russian(self, src, report=None):
        built = dict(genres.stringfiles.files(src, report))
        return dict(read_string_file(built["string/gui_value2.cfg"])[1])

    def caption(self, sections, page, control):
        by_key = {p.key: p for p in pages.load_pages(TOP / "guiRes")}
        index = [c.key for c in by_key[page].controls].index(control)
        return sections[page][index].decode("iso8859_5")

    def test_a_text_translates_everywhere_and_a_control_line_says_more(self):
        with SourceCopy() as src:
            edit(src / "lang/ru.lang", "\nClose = Закрыть\n", "\nClose = Закрыть всё\n")
            sections = self.russian(src)
        self.assertEqual(self.caption(sections, "displayset", "base_close"), "Закрыть", "its own line wins")
        closes = [c.decode("iso8859_5") for page in sections.values() for c in page]
        self.assertGreater(closes.count("Закрыть всё"), 10, "every other Close")
        self.assertNotIn("Close", closes)

    def test_fallbacks_are_counted_and_stop_a_finished_language(self):
        with SourceCopy() as src:
            russian = src / "lang/ru.lang"
            head, texts = russian.read_text(encoding="utf-8").split("\n[texts]\n")
            dropped = [line.split(" = ")[0] for line in texts.splitlines()[:3]]
            russian.write_text(head + "\n[texts]\n" + "\n".join(texts.splitlines()[3:]) + "\n", encoding="utf-8")
            with self.assertRaises(genres.SourceError) as caught:
                self.russian(src)
            self.assertIn("captions fall back to English", str(caught.exception))
            self.assertIn("ru.lang", str(caught.exception))
            with open(src / "lang/unfinished.txt", "a", encoding="utf-8") as f:
                f.write("ru\n")
            lines = []
            self.russian(src, lines.append)
            self.assertIn("ru: ", "".join(lines), "an unfinished language reports its count")
            self.assertEqual(genres.stringfiles.missing_texts(src, "ru"), dropped,
                             "only the dropped texts: terms that stay and numbers are no fallbacks")

    def test_faults_of_the_texts_section_name_their_line(self):
        cases = (  # (lines, words the message must hold)
            ("Nothing like this = Ничего", "no caption has this English text"),
            ("Apply = Применить\nApply = Принять", "given twice"),
            ("Apply =", "empty"),
            ("Apply", "expected 'English text = translation'"),
            ("Apply = Zastosuj ł", "cannot hold"),
            ("Total: %s = Всего", "conversions"),
            ("%s must be between %s and %s. = %s от %d до %s", "conversions"),
            ("%s<-%d = %.0dВход %s", "conversions"),
        )
        for lines, words in cases:
            with self.subTest(lines=lines), SourceCopy() as src:
                bulgarian = src / "lang/bg.lang"
                head = bulgarian.read_text(encoding="utf-8").split("\n[texts]\n")[0]
                bulgarian.write_text(head + "\n[texts]\n" + lines + "\n", encoding="utf-8")
                with open(src / "lang/unfinished.txt", "a", encoding="utf-8") as f:
                    f.write("bg\n")
                with self.assertRaises(genres.SourceError) as caught:
                    self.russian(src)
                self.assertIn(words, str(caught.exception))
                self.assertIn("bg.lang", str(caught.exception))

    def test_a_translation_may_leave_a_text_out(self):
        with SourceCopy() as src:
            bulgarian = src / "lang/bg.lang"
            head = bulgarian.read_text(encoding="utf-8").split("\n[texts]\n")[0]
            bulgarian.write_text(head + "\n[texts]\n%s<-%d = %.0sВход %d\n", encoding="utf-8")
            with open(src / "lang/unfinished.txt", "a", encoding="utf-8") as f:
                f.write("bg\n")
            self.russian(src)


ARROW_TOP_ROW = "X...............................\n"
ARROW_SECOND_ROW = "XX..............................\n"

# (file, text replaced, replacement, words the message must hold)
FAULTS = (
    ("conf/metrics.ini", "sb_width         = 16\n", "", "missing key 'sb_width'"),
    ("conf/metrics.ini", "defbarlen        = 20", "defbarlen = 20\nbarlength = 3", "unknown key 'barlength'"),
    ("conf/metrics.ini", "captiony         = +12", "captiony = /0", "divides by zero"),
    ("conf/metrics.ini", "captiony         = +12", "captiony = 12px", "not a metric"),
    ("conf/colors.ini", "vscroll_fill_end            = raised\n", "", "missing key 'vscroll_fill_end'"),
    ("conf/colors.ini", "fc_caption_normal       = text", "fc_caption_normal = #1000000", "out of range"),
    ("conf/colors.ini", "fc_caption_normal       = text", "fc_caption_normal = txet", "unknown palette colour"),
    ("conf/colors.ini", "fc_caption_normal       = text", "fc_caption_nromal = text", "unknown key 'fc_caption_nromal'"),
    ("conf/palette.ini", "accent         = #2D8CF0", "accent = 2D8CF0", "not a colour"),
    ("conf/system.ini", "gal_engine = windib", "gal_engine = windib\ngal_engine = x", "given twice"),
    ("conf/system.ini", "mtype      = imps2", "", "missing key 'mtype'"),
    ("conf/system.ini", "mou_thresh   = 5", "mou_thresh = 6", "not one of the speeds"),
    ("conf/system.ini", "manufactor  = 0", "manufactor = 0\nwin_number = 1", "counted by the generator"),
    ("conf/system.ini", "win_width   = 1024", "win_width = 1025", "from 1 to 1024"),
    ("conf/system.ini", "ime0       = pinyin\n", "", "ime0"),
    ("pages/commons.page", "caption.zh = 确定", "caption.zh = 確定", "GB2312-0 cannot hold"),
    ("pages/commons.page", "caption.zh = 取消\n", "", "missing 'caption.zh'"),
    ("pages/commons.page", "class = hint_w", "class = hint_w\nrect = 1, 2, 3, 4", "takes no rect"),
    ("pages/commons.page", "[control Yes]\nclass = hint", "[control Yes]\nclass = button", "missing key 'rect'"),
    ("pages/commons.page", "[control No]", "[control yes]", "given twice"),
    ("pages/commons.page", "[control Retry]", "[control Retry_x]", "would not take"),
    ("pages/commons.page", "[control Abort]\nclass = hint", "[control Abort]\nclass = hint\ncolour = red",
     "unknown key 'colour'"),
    ("pages/commons.page", "[control Ignore]", "Ignore", "expected 'key = value'"),
    ("aux/sidebar.page", "[control win_sidebar]", "[control win_sidebr]", "has no such control"),
    ("aux/sidebar.page", "[control win_sidebar]", "[control win_sidebar]\nclass = button", "differs from the main"),
    ("pages/recordmenu.page", "[picture schedule_bmp]\nglyph = clock", "[picture schedule_bmp]\nglyph = spanner",
     "glyph 'spanner'"),
    ("pages/cameramenu.page", "[picture cameraconfig_sel_bmp]\nglyph = camera\nsize = 32, 32\ntone = accent",
     "[picture cameraconfig_sel_bmp]\nglyph = camera\nsize = 32, 32\ntone = accent\nback = #12345",
     "back '#12345'"),
    ("pages/recordmenu.page", "[picture encode_bmp]\nglyph = camera\nsize = 28, 28",
     "[picture encode_bmp]\nglyph = camera\nsize = 300, 28", "size must be"),
    ("cursors/arrow.cursor", ARROW_TOP_ROW, "X" + "." * 30 + "\n", "has 31 characters, not 32"),
    ("cursors/arrow.cursor", ARROW_TOP_ROW, "X" + "." * 30 + "Z\n", "'Z' in column 31 is not in the legend"),
    ("cursors/arrow.cursor", ARROW_SECOND_ROW, "", "31 rows, not 32"),
    ("cursors/arrow.cursor", ARROW_SECOND_ROW, ARROW_SECOND_ROW + "index = 3\n", "key line after the grid"),
    ("cursors/arrow.cursor", "hotspot = 0, 0", "hotspot = 32, 0", "from 0 to 31"),
    ("cursors/arrow.cursor", "hotspot = 0, 0\n", "", "missing key 'hotspot'"),
    ("cursors/arrow.cursor", "hotspot = 0, 0", "hotspot = 0, 0\nhotpsot = 1, 1", "unknown key 'hotpsot'"),
    ("cursors/arrow.cursor", "index   = 0", "index   = 21", "from 0 to 20"),
    ("cursors/ibeam.cursor", "index   = 1", "index   = 0", "index 0 is taken by arrow.cursor too"),
    ("cursors/busy.cursor", "colour t = teal", "colour t = cyan", "'cyan' is not a standard colour"),
    ("cursors/busy.cursor", "colour t = teal", "colour t = teal\ncolour q = red", "colour 'q' is not used"),
    ("cursors/busy.cursor", "colour t = teal", "colour o = teal", "'o' cannot name a colour"),
    ("conf/palette.ini", "video          = #101215\n", "", "missing palette colour 'video'"),
    ("lang/ru.lang", "Retry      = Повторить", "Retry = Повторить #2", "holds '#'"),
    ("lang/ru.lang", "Retry      = Повторить", "Retry = [Повторить]", "starts with '['"),
    ("lang/ja.lang", "Yes        = はい", "Yes = 한", "(JISX0208-1) cannot hold"),
    ("lang/el.lang", "Cancel     = Άκυρο", "Cancel = ‘Άκυρο’", "(ISO8859-7) cannot hold"),
    ("lang/ru.lang", "[commons]", "[commonz]", "no page has this key"),
    ("lang/ru.lang", "commons = Общие", "common = Общие", "no page has this key"),
    ("lang/ru.lang", "Ignore     = Пропустить", "Ignor = Пропустить", "the page has no such control"),
    ("lang/ru.lang", "Ignore     = Пропустить", "Ignore =", "leave the line out"),
    ("lang/he.lang", "name = עברית\n", "", "missing key 'name'"),
    ("lang/th.lang", "[Language]\nname = ไทย\n", "", "missing section [Language]"),
    ("pages/commons.page", "[control attention]",
     "[control Extra]\nclass = hint\ncaption.en = Extra; more\ncaption.zh = 额外\n\n[control attention]", "holds ';'"),
    ("pages/commons.page", "[control attention]",
     "[control Extra]\nclass = hint\ncaption.en = Café\ncaption.zh = 咖啡\n\n[control attention]",
     "(ISO8859-5) cannot hold"),
    ("conf/fonts.ini", "/usr/share/fonts/truetype/tlwg/Garuda.ttf", "/nonexistent/Garuda.ttf",
     "install the Debian package fonts-tlwg-garuda-ttf"),
    ("conf/fonts.ini", "/usr/share/fonts/truetype/tlwg/Garuda.ttf", "/etc/passwd", "not a TrueType font"),
    ("conf/fonts.ini", "[face thai]", "[face thaii]", "unexpected section [face thaii]"),
    ("conf/fonts.ini", "extra  = 12, 24", "extra = 12, 20, 24", "more than the 2 slots"),
    ("conf/fonts.ini", "extra  = 12, 24", "extra = 12, 16", "differs from the others and from the height"),
    ("conf/fonts.ini", "height = 16", "height = 7", "from 8 to 48"),
)


class PinyinTables(unittest.TestCase):
    ROWS = [("你", "ni", 10), ("尼", "ni", 50), ("你", "ni", 7), ("你好", "nihao", 3),
            ("女", "nv", 1), ("啊", "a", 2), ("ǀ", "a", 9), ("你们好", "nimenhao", 1)]

    def test_entries_sort_by_keys_heaviest_first(self):
        table, phrases, assoc = pinyin.build(self.ROWS)
        page, count = struct.unpack_from("<ii", table, 72)
        self.assertEqual((page, count), (10, 5), "one per character and reading, two-character words, GB2312 only")
        first = struct.unpack_from("<64H", table, 272)
        self.assertEqual(first[1], 0)
        self.assertEqual(first[14], 1, "entries of n start after the one of a")
        self.assertEqual(first[15], 5)
        self.assertEqual(first[63], 5)
        entries = [struct.unpack_from("<IIH", table, 416 + 12 * i) for i in range(count)]
        codes = [code for _, _, code in entries]
        gb = lambda t: int.from_bytes(t.encode("gb2312"), "little")  # noqa: E731
        self.assertEqual(codes, [gb("啊"), gb("尼"), gb("你"), 0, gb("女")])
        self.assertEqual(entries[1][:2], pinyin.pack("ni"))
        phrase_count = struct.unpack_from("<i", table, 400)[0]
        self.assertEqual(phrase_count, 2, "the one phrase and the offset that ends it")
        offsets = struct.unpack_from("<3I", phrases, 0)
        self.assertEqual(offsets[1:], (0, 4))
        self.assertEqual(phrases[4 + 4 * phrase_count:], "你好".encode("gb2312"))
        self.assertEqual(len(assoc), 4 * (pinyin.ASSOC_BOUNDS + 1))

    def test_the_generator_names_the_missing_package(self):
        saved = pinyin.DICTIONARY
        pinyin.DICTIONARY = Path("/nonexistent/pinyin_simp.dict.yaml")
        try:
            with self.assertRaises(genres.SourceError) as caught:
                pinyin.read_dictionary(pinyin.DICTIONARY)
            self.assertIn("rime-data-pinyin-simp", str(caught.exception))
        finally:
            pinyin.DICTIONARY = saved


class SourceFaults(unittest.TestCase):
    def test_each_fault_stops_the_build_with_its_place(self):
        for file, old, new, words in FAULTS:
            with self.subTest(file=file, fault=new or f"without {old.strip()}"), SourceCopy() as src:
                edit(src / file, old, new)
                with tempfile.TemporaryDirectory() as out:
                    with self.assertRaises(genres.SourceError) as caught:
                        genres.generate(src, out)
                    self.assertIn(words, str(caught.exception))
                    self.assertIn(Path(file).name, str(caught.exception))
                    self.assertEqual(list(Path(out).iterdir()), [], "nothing is written on a fault")

    def test_a_page_file_needs_a_page_key_name(self):
        with SourceCopy() as src, tempfile.TemporaryDirectory() as out:
            shutil.copy(src / "pages/commons.page", src / "pages/Main Menu.page")
            with self.assertRaises(genres.SourceError):
                genres.generate(src, out)


if __name__ == "__main__":
    unittest.main()
