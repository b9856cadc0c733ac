#!/usr/bin/env python3
"""Writes the stream fuzzers' seed inputs into fuzz/seeds/.

Each seed edits the real saved game the fuzz target makes (see
fuzz/SavedStream.h): byte 1, a 4-byte cut length, then (offset, length,
bytes) edits. The engine seeds put out-of-range values into every count of the
engine record (read from engine/EngineLayout.h), fill a name table row with no
terminating 0, and cut the stream at each block's end; the deathmatch seeds
put such values into its counts and cut its stream short.
"""
import os
import re
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
NO_CUT = 0xFFFFFFFF
BAD_COUNTS = [-1, 129, 2049, 0x7FFFFFFF, -0x80000000]


def seed(cut, edits=()):
    out = b"\x01" + struct.pack("<I", cut)
    for offset, data in edits:
        out += struct.pack("<IB", offset, len(data)) + data
    return out


def write(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def engine_seeds():
    layout = open(os.path.join(ROOT, "engine", "EngineLayout.h")).read()
    sizes = {k: int(v) for k, v in re.findall(r"k(Bool|Float|Handle|Int)Count = (\d+);", layout)}
    bools = 0
    floats = bools + sizes["Bool"]
    handles = floats + 4 * sizes["Float"]
    ints = handles + 4 * sizes["Handle"]
    tables = ints + 4 * sizes["Int"]
    counts = [int(first) for first in re.findall(r"ListLayout k\w+\{\{(\d+), 16\}", layout)]
    counts += [int(first) for first in re.findall(r"Range k\w*Count\{(\d+), \d+\}", layout)]
    folder = os.path.join(HERE, "seeds", "engine_stream")
    write(folder, "unchanged", b"\x01")
    for cut in (bools, floats, handles, ints, tables, tables + 131072 + 100, tables + 5 * 131072 + 64):
        write(folder, "cut-%d" % cut, seed(cut))
    for value in BAD_COUNTS:
        edits = []
        for first in sorted(set(counts)):
            for team in (0, 15):
                edits.append((ints + 4 * (first + team), struct.pack("<i", value)))
        # Two seeds per value keep each input short.
        write(folder, "counts-%d-a" % value, seed(NO_CUT, edits[: len(edits) // 2]))
        write(folder, "counts-%d-b" % value, seed(NO_CUT, edits[len(edits) // 2 :]))
    # Unterminated names in the first name tables (rows of 64 characters).
    for table in range(1, 6):
        row = tables + 131072 * table
        write(folder, "name-table-%d" % table, seed(NO_CUT, [(row, b"N" * 64), (row + 64 * 127, b"%s%n" * 16)]))
    write(folder, "handles-gone", seed(NO_CUT, [(handles + 4 * k, struct.pack("<i", 999999)) for k in range(0, 256, 4)]))


def deathmatch_seeds():
    text = open(os.path.join(ROOT, "deathmatch", "Deathmatch.h")).read()
    sizes = {k: int(v) for k, v in re.findall(r"k(Int|Bool|Float|Handle)Count = (\d+),", text)}
    floats = sizes["Bool"]
    handles = floats + 4 * sizes["Float"]
    ints = handles + 4 * sizes["Handle"]
    hill = ints + 4 * sizes["Int"]
    folder = os.path.join(HERE, "seeds", "deathmatch_stream")
    write(folder, "unchanged", b"\x01")
    for cut in (0, floats, handles, ints, hill, hill + 4, hill + 64):
        write(folder, "cut-%d" % cut, seed(cut))
    for value in BAD_COUNTS:
        write(folder, "hill-points-%d" % value, seed(NO_CUT, [(hill, struct.pack("<i", value))]))
        edits = [(ints + 4 * k, struct.pack("<i", value)) for k in range(0, sizes["Int"], 3)]
        write(folder, "ints-%d" % value, seed(NO_CUT, edits))
    write(folder, "bools-all-set", seed(NO_CUT, [(0, b"\x01" * 255), (255, b"\x01" * 211)]))


if __name__ == "__main__":
    engine_seeds()
    deathmatch_seeds()
