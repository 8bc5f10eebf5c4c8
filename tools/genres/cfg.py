"""conf/1024x768.cfg and conf/720x576.cfg: the configuration files of the two outputs.

The main output's file holds the settings, tables and picture lists first,
then [global_defines], then one section per page: the toolkit takes every
section after [global_defines] for a page. The auxiliary output's file holds
its skin pictures, [bitmapinfo], and the pages that the auxiliary output lays
out on its own (guiRes/aux/<page key>.page: the main page with the controls
its source names laid out anew).
"""
from . import colors, cursors, fonts, icons, layoutpics, metrics, pages, skin
from .conf import Settings
from .etcfile import EtcFile
from .languages import LAYOUT_LANGUAGES
from .look import load_tones

NAME = skin.MAIN.cfg
AUX_NAME = skin.AUX.cfg


def build(sources):
    """The main file's bytes from the sources."""
    palette = colors.load_palette(sources)
    tones = load_tones(sources)
    settings = Settings(sources, palette)
    page_list = pages.load_pages(sources)
    etc = EtcFile()
    settings.write(etc, len(page_list), len(LAYOUT_LANGUAGES))
    fonts.write(etc, sources)
    metrics.write(etc, sources)
    colors.write(etc, sources)
    skin.write(etc, skin.MAIN)
    icons.write(etc)
    cursors.write(etc, sources)
    layoutpics.write(etc, tones)
    settings.write_global_defines(etc)
    pages.write(etc, page_list, tones)
    return etc.to_bytes()


def build_aux(sources):
    etc = EtcFile()
    skin.write(etc, skin.AUX)
    aux_pages = pages.load_aux_pages(sources, pages.load_pages(sources))
    if aux_pages:
        etc.section("menuinfo").add("language_num", str(len(LAYOUT_LANGUAGES)))
        pages.write(etc, aux_pages, load_tones(sources))
    return etc.to_bytes()


def files(sources):
    return [(NAME, build(sources)), (AUX_NAME, build_aux(sources))]
