"""Checks of the resource generator: the repository's sources build, the output
is stable, and each kind of source fault stops the build naming file and line."""
import shutil
import struct
import sys
import tempfile
import unittest
from pathlib import Path

TOP = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(TOP / "tools"))

import genres  # noqa: E402
from genres import cfg, cursors, tables  # noqa: E402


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
        with tempfile.TemporaryDirectory() as out:
            genres.generate(TOP / "guiRes", out)
            first = (Path(out) / cfg.NAME).read_bytes()
            genres.generate(TOP / "guiRes", out)
            self.assertEqual((Path(out) / cfg.NAME).read_bytes(), first)
            leftovers = [p.name for p in Path(out).rglob(".*") if p.name != ".stamp"]
            self.assertEqual(leftovers, [], "no temporary file is left behind")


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
        with tempfile.TemporaryDirectory() as out:
            genres.generate(TOP / "guiRes", out)
            for cursor in cursors.load_cursors(TOP / "guiRes"):
                with self.subTest(cursor=cursor.name):
                    data = (Path(out) / "cursor" / f"{cursor.name}.cur").read_bytes()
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
    ("conf/system.ini", "imenumber  = 0", "imenumber = 1", "ime0"),
    ("pages/commons.page", "caption.zh = 确定", "caption.zh = 確定", "GB2312-0 cannot hold"),
    ("pages/commons.page", "caption.zh = 取消\n", "", "missing 'caption.zh'"),
    ("pages/commons.page", "class = hint_w", "class = hint_w\nrect = 1, 2, 3, 4", "takes no rect"),
    ("pages/commons.page", "[control Yes]\nclass = hint", "[control Yes]\nclass = button", "missing key 'rect'"),
    ("pages/commons.page", "[control No]", "[control yes]", "given twice"),
    ("pages/commons.page", "[control Retry]", "[control Retry_x]", "would not take"),
    ("pages/commons.page", "[control Abort]\nclass = hint", "[control Abort]\nclass = hint\ncolour = red",
     "unknown key 'colour'"),
    ("pages/commons.page", "[control Ignore]", "Ignore", "expected 'key = value'"),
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
)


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
