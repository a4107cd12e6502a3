#!/usr/bin/env python3
"""Converts the script tests (tests/scripts/*.hostra) into seed inputs of the
fuzz targets: box messages become fuzz_messages inputs, mouse lines (with
the edits between them) fuzz_mouse inputs, and the edits around stores,
blends and recalls fuzz_presets inputs. Attribute lines (`attr NAME ATTR
VALUES`) and the `@ATTR VALUES` of `new` count as edits (the targets send an
attribute name as the attribute); `param get|set` and the typed arguments of
`new` become the parameter and typed-argument steps of fuzz_messages. Writes fuzz/corpus/{messages,mouse,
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


def atoms(words, most=16):
    words = words[:most]
    out = bytes([len(words)])
    for a in words:
        out += atom(a)
    return out


def new_line(is_multi, words):
    """The edits a `new NAME CLASS ARGS... @ATTR VALUES...` line makes after
    the box exists (one per @ATTR), and its typed arguments."""
    args, groups = [], []
    for w in words:
        if w.startswith("@") and len(w) > 1:
            groups.append([w[1:]])
        elif groups:
            groups[-1].append(w)
        else:
            args.append(w)
    return [g for g in groups if len(g) > 1], args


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


def setvalue_targets():
    """One fuzz_messages seed that aims setvalue at every target_ handler the
    module has (their names from the sources), each on channel 1 then on
    every channel (0), with two small numbers as arguments."""
    names = set()
    for source in glob.glob(os.path.join(ROOT, "src", "**", "*.h"), recursive=True):
        names.update(re.findall(r"\benvel_target_(\w+)\s*\(", open(source, encoding="utf-8").read()))
    seed = b""
    for name in sorted(names - {"float", "list"}):
        for channel in (2, 1):  # read as channel % 67 - 1: 1, then 0
            text = name.encode()
            seed += bytes([1 | (6 << 2), 0, channel, 0xFF, len(text)]) + text
            seed += atoms(["0", "1"])
    with open(os.path.join(ROOT, "fuzz", "corpus", "messages", "setvalue_targets"), "wb") as f:
        f.write(seed)


def main():
    setvalue_targets()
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
            edit_words = None
            if words[0] == "new" and len(words) > 2:
                is_multi = words[2] == "nx.envel"
                multi[words[1]] = is_multi
                groups, args = new_line(is_multi, words[3:])
                if args:
                    # fuzz_messages action 7: a box from typed arguments.
                    msgs += bytes([(1 if is_multi else 0) | (7 << 2)]) + atoms(args)
                for g in groups:
                    msgs += message(is_multi, g)
                    edit = message(is_multi, g, 6)
                    edits.append(edit)
                    gestures += bytes([edit[0] | (8 << 1)]) + edit[1:]
                continue
            if words[0] == "attr" and len(words) > 3 and words[1] in multi:
                edit_words = (words[1], words[2:])
            elif words[0] == "param" and len(words) > 2 and words[2] in multi:
                # fuzz_messages action 5: read the value and set it back, or
                # set the given atoms.
                box = 1 if multi[words[2]] else 0
                if words[1] == "set":
                    msgs += bytes([box | (5 << 2), 1]) + atoms(words[3:], 64)
                else:
                    msgs += bytes([box | (5 << 2), 0])
                continue
            elif words[0] not in COMMANDS and words[0] in multi and len(words) > 1:
                edit_words = (words[0], words[1:])
            if edit_words:
                name, rest = edit_words
                msgs += message(multi[name], rest)
                # An edit step of fuzz_mouse: action 8, then the same bytes.
                edit = message(multi[name], rest, 6)
                edits.append(edit)
                gestures += bytes([edit[0] | (8 << 1)]) + edit[1:]
                continue
            if words[0] == "mouse" and len(words) > 4 and words[2] in MOUSE:
                try:
                    gestures += mouse(multi.get(words[1], False), words[2:])
                except ValueError:
                    pass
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
