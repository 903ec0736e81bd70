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

def fnv1a(data):
    h = 2166136261
    for b in data:
        h = ((h ^ b) * 16777619) & 0xFFFFFFFF
    return h


def s8(b):
    return bytes([len(b)]) + b


def s16(b):
    return struct.pack("<H", len(b)) + b


def night_record(kind, fields):
    head = b"VJN2" + kind + struct.pack("<I", 13 + len(fields)) + fields
    return head + struct.pack("<I", fnv1a(head))


def night_header(messages_only=0):
    return night_record(b"H", s8(b"03/07/2026") + s8(b"1:45p") + s8(b"boot") +
                        s16(b"LORD") + s16(b"LORD/PLAYER.DAT") +
                        struct.pack("<I", 2) + bytes([messages_only]))


def night_step(seq, index, real, entry_index, before, after, players=None):
    fields = struct.pack("<ii", seq, index) + s8(real) + \
        struct.pack("<i", entry_index) + b"\0" + before + after
    if players is None:
        return night_record(b"S", fields + b"\0")
    return night_record(b"S", fields + b"\1" + players[0] + players[1])


def night_message(seq, step, file, body, size=0, tail=b""):
    return night_record(b"M", struct.pack("<ii", seq, step) + s16(file) +
                        s8(b"The mail to player 0") +
                        struct.pack("<q", size) + s8(tail) +
                        struct.pack("<I", len(body)) + body)


def night_mark(kind, seq):
    return night_record(kind, struct.pack("<i", seq))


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
    "fuzz_night_journal": {
        "a_night": night_header() +
        night_step(0, 0, b"Seth Able", 1, warn_entry("Seth", "Seth Able", 1, 39),
                   warn_entry("Seth", "Seth Able", 8, 40),
                   (PLAYERS[:236], PLAYERS[236:])) +
        night_message(0, 0, b"LORD\\Mail0.DAT", text("`2A penalty"), 5,
                      b"old\r\n") +
        night_record(b"C", struct.pack("<ii", 1, 1)) + night_mark(b"A", 0) +
        night_mark(b"D", 0) + night_mark(b"E", 0),
        "new_entry": night_header() +
        night_step(0, 1, b"Violet", 3, b"\0" * 518,
                   warn_entry("Violet", "Violet", 7, 12)) +
        night_record(b"C", struct.pack("<ii", 1, 0)),
        "messages_only": night_header(1) +
        night_message(0, -1, b"VIGILORN.LOG", text("", "entry"), 0) +
        night_record(b"C", struct.pack("<ii", 0, 1)),
        "torn": (night_header() + night_mark(b"D", 0))[:-3],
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
