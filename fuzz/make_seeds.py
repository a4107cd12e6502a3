#!/usr/bin/env python3
"""Converts the script tests (tests/scripts/*.hostra) into seed inputs of the
fuzz targets: box messages become fuzz_messages inputs, mouse lines (with
the edits between them) fuzz_mouse inputs, and the edits around stores,
blends and recalls fuzz_presets inputs. Writes fuzz/corpus/{messages,mouse,
presets}/.
Run from anywhere; the seeds are checked in, so this only needs to run when
the scripts gain new kinds of lines."""
import glob
import os
import re
import shlex
import struct

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
COMMANDS = {"new", "connect", "receive", "send", "mouse", "resize", "attr", "inspect",
            "assist", "paint", "preset", "param", "copy", "paste", "save", "load",
            "events", "free", "quit"}
MOUSE = {"down": 0, "drag": 1, "up": 2, "move": 3, "enter": 4, "leave": 5, "double": 6,
         "delta": 7}
MODS = {"cmd": 1, "shift": 2, "ctrl": 4, "alt": 8}


def atom(word):
    # Kind bytes as fuzz::Reader reads them: long 0 then integer() kind 2 (raw
    # 64 bits); float 2 then number() kind 3 (raw bits); symbol 4 then
    # symbol() kind 3 (length-prefixed text).
    if re.fullmatch(r"-?\d+", word):
        return bytes([0, 2]) + struct.pack("<q", int(word))
    try:
        return bytes([2, 3]) + struct.pack("<d", float(word))
    except ValueError:
        text = word.encode()[:64]
        return bytes([4, 3, len(text)]) + text


def message(is_multi, words, most=12):
    sel, args = words[0], words[1:]
    if re.fullmatch(r"-?[\d.e+-]+", sel):
        single = "int" if re.fullmatch(r"-?\d+", sel) else "float"
        sel, args = ("list" if len(words) > 1 else single), words
    args = args[:most]
    out = bytes([1 if is_multi else 0, 0xFF, len(sel.encode()[:255])]) + sel.encode()[:255]
    out += bytes([len(args)])
    for a in args:
        out += atom(a)
    return out


def raw_number(value):
    return bytes([200, 3]) + struct.pack("<d", value)


def mouse(is_multi, words):
    event, x, y = words[0], float(words[1]), float(words[2])
    mods = 0
    if len(words) > 3:
        if words[3].isdigit():
            mods = int(words[3])
        else:
            for part in words[3].split("+"):
                mods |= MODS.get(part, 0)
    op = (1 if is_multi else 0) | (MOUSE[event] << 1)
    return bytes([op]) + raw_number(x) + raw_number(y) + bytes([mods & 15])


def main():
    for name in ("messages", "mouse", "presets"):
        os.makedirs(os.path.join(ROOT, "fuzz", "corpus", name), exist_ok=True)
    for script in sorted(glob.glob(os.path.join(ROOT, "tests", "scripts", "*.hostra"))):
        base = os.path.splitext(os.path.basename(script))[0]
        if base.startswith("hostile_"):
            continue
        multi, msgs, gestures, edits = {}, b"", b"", []
        for line in open(script, encoding="utf-8"):
            try:
                words = shlex.split(line, comments=True)
            except ValueError:
                continue
            if not words:
                continue
            if words[0] == "new" and len(words) > 2:
                multi[words[1]] = words[2] == "nx.envel"
            elif words[0] == "mouse" and len(words) > 4 and words[2] in MOUSE:
                try:
                    gestures += mouse(multi.get(words[1], False), words[2:])
                except ValueError:
                    pass
            elif words[0] not in COMMANDS and words[0] in multi and len(words) > 1:
                msgs += message(multi[words[0]], words[1:])
                # An edit step of fuzz_mouse: action 8, then the same bytes.
                edit = message(multi[words[0]], words[1:], 6)
                edits.append(edit)
                gestures += bytes([edit[0] | (8 << 1)]) + edit[1:]
        if msgs:
            with open(os.path.join(ROOT, "fuzz", "corpus", "messages", base), "wb") as f:
                f.write(msgs)
        if edits:
            half = len(edits) // 2
            seed = b"".join(edits[:half]) + bytes([2 << 1, 0]) + b"".join(edits[half:])
            seed += bytes([2 << 1, 1])                       # store 0 ... store 1
            seed += bytes([5 << 1, 0, 1, 0, 4])               # interp 0 1 by 0.5
            seed += bytes([6 << 1, 0, 2, 2, 0, 2, 4, 1, 2, 0, 4])  # multi 1.0: 0 0.5, 1 0.5
            seed += bytes([3 << 1, 0])                        # recall 0
            with open(os.path.join(ROOT, "fuzz", "corpus", "presets", base), "wb") as f:
                f.write(seed)
        if gestures:
            with open(os.path.join(ROOT, "fuzz", "corpus", "mouse", base), "wb") as f:
                f.write(gestures)


if __name__ == "__main__":
    main()
