#!/usr/bin/env python3
"""Writes the resource tree (guiRes/tarsaRes) from the readable sources in guiRes/.

Usage: genres.py --src <repo>/guiRes --out <build>/guiRes/tarsaRes --rasteriser <build>/bin/rawfont
                 [--credential-tool <build>/bin/credential]
       genres.py --src <repo>/guiRes --missing <language tag>
A fault in a source stops the build with its file, line and reason. --missing
lists the English texts a language still shows, one per line.
"""
import argparse
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import genres  # noqa: E402  (the package beside this script)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--src", required=True, help="the source folder guiRes/")
    parser.add_argument("--out", help="the resource tree to write")
    parser.add_argument("--rasteriser", help="the raw font tool (tools/rawfont.cpp) the build makes")
    parser.add_argument("--missing", metavar="TAG", help="list a language's untranslated texts instead")
    parser.add_argument("--credential-tool", help="the built-in credential tool (tools/credential.cpp) the build makes")
    args = parser.parse_args()
    if not args.out and not args.missing:
        parser.error("--out or --missing is needed")
    try:
        if args.missing:
            print("\n".join(genres.stringfiles.missing_texts(Path(args.src), args.missing)))
        else:
            genres.generate(args.src, args.out, args.rasteriser, args.credential_tool,
                            report=lambda line: print(f"genres: {line}", file=sys.stderr))
    except genres.SourceError as e:
        print(f"genres: error: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
