#!/usr/bin/env python3
"""Writes the resource tree from the readable sources under guiRes/."""
import argparse, os
ap = argparse.ArgumentParser()
ap.add_argument("--src", required=True)
ap.add_argument("--out", required=True)
a = ap.parse_args()
os.makedirs(os.path.join(a.out, "conf"), exist_ok=True)
