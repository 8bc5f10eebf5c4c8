#!/usr/bin/env python3
"""Parses every source file of a compile database on its own.

The builds compile the sources in unity batches, where a file may use a
header that only a neighbour in its batch includes; per-file tools (and a
build with -DLUMGUI_UNITY=OFF) then fail on it. This runs each file's own
command with -fsyntax-only, in parallel, and lists the files that fail.

Most of a file's parse goes into the standard headers, parsed again for
every file. So the standard headers a file names before its first project
header, with those that header reaches (followed textually through the
project headers it names, never one under an #if), are read from a
precompiled header made once, from a few shared sets: a file takes the
largest set it holds whole. A set never holds a header the file does not
include itself, so whatever a neighbour's include would lend it is still
missing here, standard or project header alike; and as the set comes from
the file's first header, that header's code and the file's own see just what
they see without it. Files that the build compiles with a precompiled header
keep the build's.

    check_each_file.py <build dir of a -DLUMGUI_UNITY=OFF tree> [jobs]
"""
import json
import os
import re
import shlex
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor
from dataclasses import dataclass

INCLUDE = re.compile(r'\s*#\s*include\s*([<"])([^>"]+)[>"]')
CONDITION_START = re.compile(r"\s*#\s*if")
CONDITION_END = re.compile(r"\s*#\s*endif")
# The headers a shared set may hold: the C++ library's, and the test and
# benchmark frameworks'. C and X11 headers define macros that could clash
# with project names once they come first, and cost little.
SHAREABLE = re.compile(r"[a-z_]+|gtest/gtest\.h|benchmark/benchmark\.h")
MOST_SETS = 8


def own_command(entry):
    """The entry's compile command without its output."""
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
    return kept


def uses_build_pch(args):
    return "-include-pch" in args or any(a.endswith(".pch") for a in args)


class IncludeScan:
    """The shareable system headers that files reach through their includes."""

    def __init__(self, source_root):
        self.root = source_root + os.sep
        self.lines = {}

    def directives(self, path):
        """The unconditional include directives of a file."""
        if path not in self.lines:
            found = []
            depth = 0
            with open(path, errors="replace") as f:
                for line in f:
                    if CONDITION_START.match(line):
                        depth += 1
                    elif CONDITION_END.match(line):
                        depth = max(depth - 1, 0)
                    elif depth == 0:
                        match = INCLUDE.match(line)
                        if match:
                            found.append(match.groups())
            self.lines[path] = found
        return self.lines[path]

    def resolve(self, name, quoted, including, search):
        for folder in ([os.path.dirname(including)] if quoted else []) + search:
            path = os.path.normpath(os.path.join(folder, name))
            if os.path.isfile(path):
                return path
        return None

    def closure(self, start, search, headers):
        seen, todo = {start}, [start]
        while todo:
            current = todo.pop()
            for kind, name in self.directives(current):
                path = self.resolve(name, kind == '"', current, search)
                if path and path.startswith(self.root):
                    if path not in seen:
                        seen.add(path)
                        todo.append(path)
                elif kind == "<" and SHAREABLE.fullmatch(name):
                    headers.add(name)

    def leading_system_headers(self, source, search):
        """The system headers a file names before its first project header,
        and those that header reaches."""
        headers = set()
        for kind, name in self.directives(source):
            path = self.resolve(name, kind == '"', source, search)
            if path and path.startswith(self.root):
                self.closure(path, search, headers)
                break
            if kind == "<" and SHAREABLE.fullmatch(name):
                headers.add(name)
        return frozenset(headers)


def search_path(args):
    found = []
    for i, arg in enumerate(args):
        if arg in ("-I", "-iquote") and i + 1 < len(args):
            found.append(args[i + 1])
        elif arg.startswith("-I") and len(arg) > 2:
            found.append(arg[2:])
    return found


def pch_flags(args, source):
    """The options a precompiled header must share with the files that read it."""
    flags = []
    skip = False
    for arg in args[1:]:
        if skip:
            skip = False
            continue
        if arg in ("-I", "-iquote"):
            skip = True
            continue
        if arg == "-c" or arg == source or arg.startswith("-I"):
            continue
        flags.append(arg)
    return tuple(flags)


def header_cost(compiler, flags, header, folder):
    """The files a header brings, with their sizes: what parsing it reads."""
    result = subprocess.run(
        [compiler, *flags, "-x", "c++", "-M", "-"], input=f"#include <{header}>\n", cwd=folder,
        capture_output=True, text=True)
    if result.returncode:
        return {}
    files = result.stdout.replace("\\\n", " ").split(":", 1)[-1].split()
    return {f: os.path.getsize(f) for f in files if f != "-" and os.path.exists(f)}


def choose_sets(reached, costs):
    """A few header sets, chosen greedily for the bytes they spare."""
    def cost(headers):
        files = {}
        for h in headers:
            files.update(costs.get(h, {}))
        return sum(files.values())

    candidates = {frozenset(r) for r in reached if r}
    candidate_cost = {c: cost(c) for c in candidates}
    best = [0] * len(reached)
    chosen = []
    for _ in range(MOST_SETS):
        def gain(c):
            return sum(max(candidate_cost[c] - best[i], 0) for i, r in enumerate(reached) if c <= r) - candidate_cost[c]
        scored = [(gain(c), sorted(c)) for c in candidates if c not in chosen]
        if not scored:
            break
        top, headers = max(scored)
        if top <= 0:
            break
        pick = frozenset(headers)
        chosen.append(pick)
        for i, r in enumerate(reached):
            if pick <= r:
                best[i] = max(best[i], candidate_cost[pick])
    return sorted(chosen, key=lambda c: -candidate_cost[c])


def run(args, folder):
    result = subprocess.run(args, cwd=folder, capture_output=True, text=True)
    return result.returncode, result.stderr


@dataclass
class Job:
    file: str
    args: list
    folder: str
    reached: frozenset = None  # None: the build's own precompiled header
    pch: str = None


def jobs_of(entries, scan):
    """The parse of each entry, and the entries grouped by the options a
    precompiled header must share with them."""
    jobs, groups = [], {}
    for e in entries:
        args = own_command(e) + ["-fsyntax-only"]
        job = Job(e["file"], args, e["directory"])
        if not uses_build_pch(args):
            source = os.path.abspath(os.path.join(e["directory"], e["file"]))
            job.reached = scan.leading_system_headers(source, search_path(args))
            groups.setdefault((args[0], pch_flags(args[:-1], e["file"]), e["directory"]), []).append(job)
        jobs.append(job)
    return jobs, groups


def make_shared_headers(pool, groups, folder):
    """Chooses each group's sets, starts their precompiled headers and gives
    each job the largest set it holds whole; returns the header builds."""
    costs = {(key, h): pool.submit(header_cost, key[0], key[1], h, key[2])
             for key, members in groups.items() for h in set().union(*(j.reached for j in members))}
    builds = []
    for number, (key, members) in enumerate(sorted(groups.items())):
        compiler, flags, directory = key
        made = []
        sets = choose_sets([j.reached for j in members], {h: f.result() for (k, h), f in costs.items() if k == key})
        for s_number, headers in enumerate(sets):
            stem = os.path.join(folder, f"std_{number}_{s_number}")
            with open(stem + ".hxx", "w") as f:
                f.writelines(f"#include <{h}>\n" for h in sorted(headers))
            command = [compiler, *flags, "-x", "c++-header", stem + ".hxx", "-o", stem + ".pch"]
            builds.append((stem + ".hxx", pool.submit(run, command, directory)))
            made.append((headers, stem + ".pch"))
        for job in members:
            job.pch = next((pch for headers, pch in made if headers <= job.reached), None)
    return builds


def parse(job):
    args = job.args[:1] + ["-include-pch", job.pch] + job.args[1:] if job.pch else job.args
    status, errors = run(args, job.folder)
    return job.file, status, errors


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    build = os.path.abspath(sys.argv[1])
    workers = int(sys.argv[2]) if len(sys.argv) > 2 else os.cpu_count()
    source_root = os.path.dirname(os.path.abspath(os.path.dirname(__file__)))
    with open(os.path.join(build, "compile_commands.json")) as f:
        entries = json.load(f)
    # Generated sources live in the build tree and are made by the build.
    entries = [e for e in entries if not os.path.abspath(e["file"]).startswith(build + os.sep)]
    jobs, groups = jobs_of(entries, IncludeScan(source_root))
    pch_folder = os.path.join(build, "each-file-pch")
    os.makedirs(pch_folder, exist_ok=True)
    failed = []
    with ThreadPoolExecutor(workers) as pool:
        builds = make_shared_headers(pool, groups, pch_folder)
        for name, job in builds:
            status, errors = job.result()
            if status:
                failed.append(name)
                sys.stderr.write(errors)
        if failed:
            sys.exit(f"the shared headers {' '.join(failed)} do not compile")
        for name, status, errors in pool.map(parse, jobs):
            if status:
                failed.append(name)
                sys.stderr.write(errors)
    if failed:
        print(f"{len(failed)} of {len(entries)} files do not compile on their own:", *failed, sep="\n  ")
        sys.exit(1)
    shared = sum(1 for job in jobs if job.pch)
    print(f"{len(entries)} files compile on their own ({shared} over {len(builds)} shared standard header sets)")


if __name__ == "__main__":
    main()
