"""conf/1024x768.cfg: the main output's configuration and page layout file.

Settings and tables first, then [global_defines], then one section per page:
the toolkit takes every section after [global_defines] for a page.
"""
from . import colors, cursors, metrics, pages
from .conf import Settings
from .etcfile import EtcFile
from .languages import LAYOUT_LANGUAGES

NAME = "conf/1024x768.cfg"


def build(sources):
    """The file's bytes from the sources."""
    palette = colors.load_palette(sources)
    settings = Settings(sources, palette)
    page_list = pages.load_pages(sources)
    etc = EtcFile()
    settings.write(etc, len(page_list), len(LAYOUT_LANGUAGES))
    metrics.write(etc, sources)
    colors.write(etc, sources)
    cursors.write(etc, sources)
    settings.write_global_defines(etc)
    pages.write(etc, page_list)
    return etc.to_bytes()


def files(sources):
    return [(NAME, build(sources))]
