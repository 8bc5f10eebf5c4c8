"""The built-in accounts' credential (conf/builtin_credential).

Made by the credential tool the build makes (tools/credential.cpp), so that
the program need not hash the shipped password at every start; the same on
every generation. Without the tool no file is written and the program makes
the credential itself.
"""
import os
import subprocess

from .errors import SourceError

NAME = "conf/builtin_credential"
TOOL_ENV = "LUMGUI_CREDENTIAL_TOOL"


def files(sources, tool=None):
    tool = tool or os.environ.get(TOOL_ENV)
    if not tool:
        return []
    if not os.access(tool, os.X_OK):
        raise SourceError(tool, None, "the credential tool is missing: build the target 'credential'")
    done = subprocess.run([tool], stdin=subprocess.DEVNULL, capture_output=True, check=False)
    if done.returncode != 0 or not done.stdout.startswith(b"$argon2"):
        reason = done.stderr.decode(errors="replace").strip() or "no credential"
        raise SourceError(tool, None, f"making the built-in credential failed: {reason}")
    return [(NAME, done.stdout)]
