#!/usr/bin/env python3
"""Parses every source file of a compile database on its own.

The builds compile the sources in unity batches, where a file may use a
header that only a neighbour in its batch includes; per-file tools (and a
build with -DLUMGUI_UNITY=OFF) then fail on it. This runs each file's own
command with -fsyntax-only, in parallel, and lists the files that fail.

    check_each_file.py <build dir of a -DLUMGUI_UNITY=OFF tree> [jobs]
"""
import json
import os
import shlex
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor


def syntax_only(entry):
    args = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
    kept = []
    skip = False
    for arg in args:
        if skip:
            skip = False
            continue
        if arg == "-o":
            skip = True
            continue
        kept.append(arg)
    kept.append("-fsyntax-only")
    result = subprocess.run(kept, cwd=entry["directory"], capture_output=True, text=True)
    return entry["file"], result.returncode, result.stderr


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    build = os.path.abspath(sys.argv[1])
    jobs = int(sys.argv[2]) if len(sys.argv) > 2 else os.cpu_count()
    with open(os.path.join(build, "compile_commands.json")) as f:
        entries = json.load(f)
    # Generated sources live in the build tree and are made by the build.
    entries = [e for e in entries if not os.path.abspath(e["file"]).startswith(build + os.sep)]
    failed = []
    with ThreadPoolExecutor(jobs) as pool:
        for name, status, errors in pool.map(syntax_only, entries):
            if status:
                failed.append(name)
                sys.stderr.write(errors)
    if failed:
        print(f"{len(failed)} of {len(entries)} files do not compile on their own:", *failed, sep="\n  ")
        sys.exit(1)
    print(f"{len(entries)} files compile on their own")


if __name__ == "__main__":
    main()
