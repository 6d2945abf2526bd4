#!/usr/bin/env python3
"""Builds src/parties/gb2312_level2_initials.txt from the character reading
dictionary of the npm package "pinyin" (MIT licence): 32 lines, one per lead byte
0xD8..0xF7, of 94 upper-case initials, one per trail byte 0xA1..0xFE; "-" where
the position holds no character or no reading. Of several readings the first
(most common) one is taken.

usage: make_pinyin_initials.py node_modules/pinyin/lib/cjs/pinyin.js OUT"""
import re
import sys
import unicodedata

source, out = sys.argv[1], sys.argv[2]
readings = {}
for m in re.finditer(r'dict\[0x([0-9a-f]+)\] = "([^"]*)"', open(source, encoding="utf-8").read()):
    readings[int(m.group(1), 16)] = m.group(2).split(",")[0]

lines = []
for lead in range(0xD8, 0xF8):
    row = []
    for trail in range(0xA1, 0xFF):
        letter = "-"
        try:
            ch = bytes([lead, trail]).decode("gb2312")
        except UnicodeDecodeError:
            ch = None
        if ch is not None and ord(ch) in readings:
            first = unicodedata.normalize("NFD", readings[ord(ch)])[0].upper()
            if "A" <= first <= "Z":
                letter = first
        row.append(letter)
    lines.append("".join(row))
open(out, "w", encoding="ascii").write("\n".join(lines) + "\n")
