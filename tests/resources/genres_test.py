"""Checks of the resource generator: the repository's sources build, the output
is stable, and each kind of source fault stops the build naming file and line."""
import shutil
import sys
import tempfile
import unittest
from pathlib import Path

TOP = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(TOP / "tools"))

import genres  # noqa: E402
from genres import cfg, tables  # noqa: E402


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
                    self.assertFalse((Path(out) / cfg.NAME).exists(), "nothing is written on a fault")

    def test_a_page_file_needs_a_page_key_name(self):
        with SourceCopy() as src, tempfile.TemporaryDirectory() as out:
            shutil.copy(src / "pages/commons.page", src / "pages/Main Menu.page")
            with self.assertRaises(genres.SourceError):
                genres.generate(src, out)


if __name__ == "__main__":
    unittest.main()
