#!/usr/bin/env python3
"""Writes the seed inputs of every fuzz target to fuzz/corpus/<target>/.

The seeds are checked in; run this again after changing how a target
splits its input. Multi-part inputs are 16-bit little-endian lengths and
bytes for every part but the last, which is the rest (fuzz_support.h).
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def text(*lines, end="\r\n"):
    return "".join(line + end for line in lines).encode("latin-1")


def parts(*chunks):
    out = b""
    for chunk in chunks[:-1]:
        out += struct.pack("<H", len(chunk)) + chunk
    return out + chunks[-1]


def field(record, offset, capacity, value):
    value = value.encode("latin-1")[:capacity]
    record[offset] = len(value)
    record[offset + 1:offset + 1 + len(value)] = value


def player(name, real_name, level, day, experience, sex=0):
    record = bytearray(236)
    field(record, 0, 20, name)
    field(record, 21, 50, real_name)
    field(record, 82, 20, "Long Sword")
    field(record, 131, 20, "Iron Armour")
    struct.pack_into("<hh", record, 127, level, day)
    struct.pack_into("<i", record, 158, experience)
    record[162] = sex
    return bytes(record)


def warn_entry(name, real_name, days_left, last_day):
    entry = bytearray(518)
    field(entry, 0, 255, name)
    struct.pack_into("<hhBB", entry, 256, days_left, last_day, 0, 0)
    field(entry, 262, 255, real_name)
    return bytes(entry)


CONFIG = text("C:\\LORD", "1", "The Dragon's Lair", "Sysop Sam", "Y", "0",
              "15,000,000", "N", "Y", "C:\\VGL")
CONFIG_8 = text("/opt/bbs/lord", "345678", "BBS", "Sysop", "N", "0",
                "1000", "Y")
PLAYERS = (player("Seth", "Seth Able", 12, 40, 20_000_000) +
           player("Violet", "Violet Rose", 3, 41, 500, sex=5))
WARN_LIST = warn_entry("Seth", "Seth Able", 3, 39)
MAINT_WITH_BLOCK = text("@echo off", "lordcfg /m", "C:", "CD C:\\VGL",
                        "VIGILORN.EXE", "C:", "CD C:\\LORD")

SEEDS = {
    "fuzz_text_file": {
        "config": CONFIG,
        "lf_only": text("one", "two", "", "four", end="\n"),
        "ctrl_z": text("line", "last") + b"\x1ajunk\r\n",
        "long_line": ("x" * 300 + "\r\nshort").encode(),
        "lone_cr": b"a\rb\r\nc\r",
    },
    "fuzz_nightly_settings": {
        "config": CONFIG,
        "config_8": CONFIG_8,
        "not_a_number": text("C:\\LORD", "X1", "BBS"),
        "huge_threshold": text("C:\\LORD", "  -12 trailing", "B", "S", "Y",
                               "0", "99999999999999", "y"),
    },
    "fuzz_setup_config": {
        "config": CONFIG,
        "config_8": CONFIG_8,
        "short": text("c:\\lord", "12"),
        "maint_no_dir": text("C:\\LORD", "9", "B", "S", "Y", "", "1", "N",
                             "Y"),
    },
    "fuzz_settings_converter": {
        "old": text("C:\\LORD", "19", "Sysop Sam", "The Dragon's Lair", "Y"),
        "blank_line_2": text("C:\\LORD", "   ", "  -7 rest", "S", "B", "N"),
        "number_only": b"-2147483648",
        "empty": b"",
    },
    "fuzz_records": {
        "seth": PLAYERS[:236] + WARN_LIST + b"A new name",
        "violet": PLAYERS[236:] + b"\xff" * 518,
    },
    "fuzz_nightly_scan": {
        "warn": parts(text("3", "B", "S", "Y", "0", "15,000,000", "N"), b"\0",
                      PLAYERS, WARN_LIST),
        "penalty": parts(text("345678", "B", "S", "N", "0", "1000", "Y"),
                         b"\x01", PLAYERS,
                         warn_entry("Seth", "Seth Able", 1, 39)),
        "new_list": parts(text("9", "B", "S", "Y", "0", "100", "Y"), b"\x03",
                          PLAYERS + b"frag", b""),
    },
    "fuzz_warn_list_upgrade": {
        "two_entries": parts(text("LORD", "1", "B", "S", "Y", "0", "1000"),
                             WARN_LIST[:262] + WARN_LIST[:262].replace(
                                 b"\x04Seth", b"\x04Gone"), PLAYERS),
        "empty_list": parts(text("C:\\LORD"), b"", b""),
    },
    "fuzz_maint_batch": {
        "remove": parts(b"C:\\VGL", b"\0", MAINT_WITH_BLOCK),
        "add": parts(b"C:\\VGL", b"\x01", text("@echo off", "lordcfg /m")),
        "unended": parts(b"D:\\BBS\\VGL", b"\x01", b"@echo off\r\nCD D:\\BBS\\VGL"),
    },
}

for target, seeds in SEEDS.items():
    directory = os.path.join(HERE, "corpus", target)
    os.makedirs(directory, exist_ok=True)
    for name, data in seeds.items():
        with open(os.path.join(directory, name), "wb") as out:
            out.write(data)
