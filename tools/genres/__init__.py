"""The resource generator: writes the resource tree from the sources in guiRes/.

Each output kind has its module; OUTPUTS lists them with the path each writes
under the tree. Everything is checked before anything is written.
"""
import os
import tempfile
from pathlib import Path

from . import cfg
from .errors import SourceError

OUTPUTS = (
    (cfg.NAME, cfg.build),
)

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


def generate(sources, out):
    sources, out = Path(sources), Path(out)
    built = [(name, build(sources)) for name, build in OUTPUTS]
    for name, data in built:
        _write_if_changed(out / name, data)
    return [name for name, _ in built]
