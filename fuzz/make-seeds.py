#!/usr/bin/env python3
"""Writes the stream fuzzers' seed inputs into fuzz/seeds/.

Each seed edits the real saved game the fuzz target makes (see
fuzz/SavedStream.h): byte 1, a 4-byte cut length, then (offset, length,
bytes) edits. The engine seeds put out-of-range values into every count of the
engine record (read from engine/EngineLayout.h), fill a name table row with no
terminating 0, and cut the stream at each block's end; the deathmatch seeds
put such values into its counts and cut its stream short. The mission
stream seeds damage ORLA01's game saved at frame 110 of its winning scenario
(their first line names it): they take the engine seeds and add damage to
the mission's blocks at the end of its stream: cuts at each block,
out-of-range ints and handles, odd floats. A seed that reproduces a known
fault (a file of its name in fuzz/known/<target>/) is written there instead.
"""
import os
import re
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
NO_CUT = 0xFFFFFFFF
BAD_COUNTS = [-1, 129, 2049, 0x7FFFFFFF, -0x80000000]
# The length of the saved game the ORLA01 target makes (the engine record and
# the mission's blocks). Its seeds edit the mission's blocks at the end of the
# stream; should the record grow, an edit lands elsewhere (offsets wrap), so
# measure it again then.
ORLA01_STREAM_LENGTH = 1922573


def seed(cut, edits=()):
    out = b"\x01" + struct.pack("<I", cut)
    for offset, data in edits:
        out += struct.pack("<IB", offset, len(data)) + data
    return out


def write_seed(folder, name, data, first_line=b""):
    target = os.path.basename(folder)
    known = os.path.join(HERE, "known", target)
    if os.path.exists(os.path.join(known, name)):
        folder = known
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(first_line + data)


write = write_seed


def engine_offsets():
    """Where each typed block of the engine record starts, and the first
    element of every count it keeps, read from engine/EngineLayout.h."""
    layout = open(os.path.join(ROOT, "engine", "EngineLayout.h")).read()
    sizes = {k: int(v) for k, v in re.findall(r"k(Bool|Float|Handle|Int)Count = (\d+);", layout)}
    at = {"bools": 0}
    at["floats"] = at["bools"] + sizes["Bool"]
    at["handles"] = at["floats"] + 4 * sizes["Float"]
    at["ints"] = at["handles"] + 4 * sizes["Handle"]
    at["tables"] = at["ints"] + 4 * sizes["Int"]
    counts = [int(first) for first in re.findall(r"ListLayout k\w+\{\{(\d+), 16\}", layout)]
    counts += [int(first) for first in re.findall(r"Range k\w*Count\{(\d+), \d+\}", layout)]
    return at, sorted(set(counts))


def engine_record_seeds(folder, prefix="", first_line=b""):
    """Damage to the engine record at the head of a single-player mission's stream."""
    at, counts = engine_offsets()
    tables = at["tables"]
    def write(folder, name, data):
        write_seed(folder, prefix + name, data, first_line)

    write(folder, "unchanged", b"\x01")
    for cut in (at["bools"], at["floats"], at["handles"], at["ints"], tables, tables + 131072 + 100,
                tables + 5 * 131072 + 64):
        write(folder, "cut-%d" % cut, seed(cut))
    for value in BAD_COUNTS:
        edits = []
        for first in counts:
            for team in (0, 15):
                edits.append((at["ints"] + 4 * (first + team), struct.pack("<i", value)))
        # Two seeds per value keep each input short.
        write(folder, "counts-%d-a" % value, seed(NO_CUT, edits[: len(edits) // 2]))
        write(folder, "counts-%d-b" % value, seed(NO_CUT, edits[len(edits) // 2 :]))
    # Unterminated names in the first name tables (rows of 64 characters).
    for table in range(1, 6):
        row = tables + 131072 * table
        write(folder, "name-table-%d" % table, seed(NO_CUT, [(row, b"N" * 64), (row + 64 * 127, b"%s%n" * 16)]))
    write(folder, "handles-gone",
          seed(NO_CUT, [(at["handles"] + 4 * k, struct.pack("<i", 999999)) for k in range(0, 256, 4)]))


def engine_seeds():
    engine_record_seeds(os.path.join(HERE, "seeds", "engine_stream"))


def mission_block_counts(source):
    """The sizes of a mission's four blocks, from the enums of its source."""
    text = open(os.path.join(ROOT, source)).read()
    counts = {}
    for kind in ("Bool", "Float", "Handle", "Int"):
        body = re.search(r"enum %sIndex[^{]*\{(.*?)\};" % kind, text, re.S).group(1)
        body = re.sub(r"//.*", "", body)
        names = [re.sub(r"=.*", "", n).strip() for n in body.split(",")]
        counts[kind] = [n for n in names if n].index("k%sCount" % kind)
    return counts


def orla01_seeds():
    folder = os.path.join(HERE, "seeds", "mission_stream")
    prefix, first_line = "ORLA01-", b"ORLA01 win.scn 110\n"
    engine_record_seeds(folder, prefix, first_line)

    def write(folder, name, data):
        write_seed(folder, prefix + name, data, first_line)

    # The mission's blocks end the stream: bools, floats, handles, ints.
    counts = mission_block_counts(os.path.join("missions", "orla", "ORLA01.cpp"))
    ints = ORLA01_STREAM_LENGTH - 4 * counts["Int"]
    handles = ints - 4 * counts["Handle"]
    floats = handles - 4 * counts["Float"]
    bools = floats - counts["Bool"]
    for cut in (bools, floats, handles, ints, ORLA01_STREAM_LENGTH - 1):
        write(folder, "mission-cut-%d" % cut, seed(cut))
    write(folder, "mission-bools-all-set", seed(NO_CUT, [(bools, b"\x01" * counts["Bool"])]))
    for value in BAD_COUNTS:
        write(folder, "mission-ints-%d" % value,
              seed(NO_CUT, [(ints + 4 * k, struct.pack("<i", value)) for k in range(counts["Int"])]))
        write(folder, "mission-handles-%d" % value,
              seed(NO_CUT, [(handles + 4 * k, struct.pack("<i", value)) for k in range(counts["Handle"])]))
    for name, value in (("nan", float("nan")), ("inf", float("inf")), ("negative", -1e30)):
        write(folder, "mission-floats-%s" % name,
              seed(NO_CUT, [(floats + 4 * k, struct.pack("<f", value)) for k in range(counts["Float"])]))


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
    orla01_seeds()
