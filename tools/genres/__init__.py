"""The resource generator: writes the resource tree from the sources in guiRes/.

Each output kind has its module; OUTPUTS lists their functions that give the
files (path under the tree, bytes) to write. The raw bitmap fonts are
rendered by a small FreeType tool the build makes (tools/rawfont.cpp). Everything is checked before
anything is written. A folder the generator owns holds only what it wrote, so
a file whose source is gone does not linger in the tree.
"""
import os
import tempfile
from pathlib import Path

from functools import partial

from . import cfg, credential, cursors, fonts, pictures, pinyin, softkeys, stringfiles
from .errors import SourceError

OUTPUTS = (
    cfg.files,
    cursors.files,
    pictures.files,
    pinyin.files,
)
OWNED_FOLDERS = (cursors.DIR, fonts.DIR, pinyin.DIR, softkeys.DIR, stringfiles.DIR) + pictures.OWNED_FOLDERS

__all__ = ["generate", "SourceError"]


def _write_if_changed(path, data):
    """Writes through a temporary file so a reader never sees half a file."""
    path.parent.mkdir(parents=True, exist_ok=True)
    if path.exists() and path.read_bytes() == data:
        return
    fd, tmp = tempfile.mkstemp(prefix=f".{path.name}.", dir=path.parent)
    try:
        with os.fdopen(fd, "wb") as f:
            f.write(data)
        os.replace(tmp, path)
    except BaseException:
        os.unlink(tmp)
        raise


def generate(sources, out, rasteriser=None, credential_tool=None, report=None):
    """Writes the tree; 'rasteriser' is the raw font tool (default: $LUMGUI_RAWFONT), 'credential_tool'
    the one that makes the built-in accounts' credential (default: $LUMGUI_CREDENTIAL_TOOL); 'report'
    takes the lines worth telling the person who builds (languages still falling back to English)."""
    sources, out = Path(sources), Path(out)
    outputs = OUTPUTS + (partial(stringfiles.files, report=report), partial(fonts.files, rasteriser=rasteriser),
                         partial(softkeys.files, rasteriser=rasteriser), partial(credential.files, tool=credential_tool))
    built = [file for files in outputs for file in files(sources)]
    for name, data in built:
        _write_if_changed(out / name, data)
    written = {out / name for name, _ in built}
    for folder in OWNED_FOLDERS:
        for path in (out / folder).glob("*"):
            if path.is_file() and path not in written:
                path.unlink()
    return [name for name, _ in built]
