"""Every picture file the configuration names: the skins of both outputs, the
system icons and the pictures of [popupmenu], [startmenu] and [bgpicture].

They are drawn from the palette's colours, so a palette change redraws them.
"""
from . import (icons, layoutpics, livepics, menupics, pagepics, pages, playbackpics, previewsetpics, ptzpics, skin,
               systempics, toolbarpics)
from .look import load_tones

# The system menu's pictures share their folder with its home pictures.
OWNED_FOLDERS = tuple(dict.fromkeys(
    tuple(output.folder for output in skin.OUTPUTS)
    + (icons.DIR, f"{layoutpics.DIR}/popupmenu", f"{layoutpics.DIR}/startmenu", layoutpics.BACKGROUND_DIR, pagepics.DIR)
    + playbackpics.folders() + toolbarpics.folders() + ptzpics.folders() + livepics.folders() + menupics.OWNED_FOLDERS
    + systempics.OWNED_FOLDERS + previewsetpics.OWNED_FOLDERS))


def files(sources):
    tones = load_tones(sources)
    page_pictures = pagepics.files(pages.load_pages(sources), tones)
    return (skin.files(tones) + icons.files(tones) + layoutpics.files(tones) + page_pictures
            + playbackpics.files(tones) + toolbarpics.files(tones) + ptzpics.files(tones) + livepics.files(tones)
            + menupics.files(tones) + systempics.files(tones) + previewsetpics.files(tones))
