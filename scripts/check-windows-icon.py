#!/usr/bin/env python3
"""Vandrel's icon is what the Windows programs carry: the screen saver's only icon group is
100 (what Explorer and the Screen Saver Settings list show) and the installer's icon is the
same, every image of resources/vandrel.ico byte for byte.

Usage: check-windows-icon.py ICO PROGRAM...
"""
import struct
import sys

RT_ICON, RT_GROUP_ICON = 3, 14


def resources(path):
    """{type id: {name id: data}} of a PE file's resource section (numbered entries only,
    first language of each)."""
    data = open(path, "rb").read()
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    sections, optional_size = struct.unpack_from("<HxxxxxxxxxxxxH", data, pe + 6)
    table = pe + 24 + optional_size
    for k in range(sections):
        name, _, rva, _, raw = struct.unpack_from("<8sIIII", data, table + 40 * k)
        if name.rstrip(b"\0") == b".rsrc":
            break
    else:
        return {}

    def entries(offset):
        named, numbered = struct.unpack_from("<HH", data, raw + offset + 12)
        for i in range(named + numbered):
            ident, target = struct.unpack_from("<II", data, raw + offset + 16 + 8 * i)
            if not ident & 0x80000000:
                yield ident, target & 0x7FFFFFFF, bool(target & 0x80000000)

    out = {}
    for kind, types, _ in entries(0):
        for ident, names, _ in entries(types):
            _, leaf, _ = next(entries(names))
            leaf_rva, size = struct.unpack_from("<II", data, raw + leaf)
            out.setdefault(kind, {})[ident] = data[raw + leaf_rva - rva:raw + leaf_rva - rva + size]
    return out


def ico_images(path):
    data = open(path, "rb").read()
    count = struct.unpack_from("<H", data, 4)[0]
    out = {}
    for i in range(count):
        w, _, _, _, _, _, size, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
        out[w or 256] = data[offset:offset + size]
    return out


def group_images(res, group):
    """{width: image data} of one icon group."""
    count = struct.unpack_from("<H", group, 4)[0]
    out = {}
    for i in range(count):
        w, _, _, _, _, _, _, ident = struct.unpack_from("<BBBBHHIH", group, 6 + 14 * i)
        out[w or 256] = res[RT_ICON][ident]
    return out


def main():
    wanted = ico_images(sys.argv[1])
    status = 0
    for program in sys.argv[2:]:
        res = resources(program)
        groups = sorted(res.get(RT_GROUP_ICON, {}))
        name = program.rsplit("/", 1)[-1]
        if not groups:
            print("FAIL: %s has no icon" % name)
            status = 1
            continue
        # The screen saver's icon group is 100; the installer maker numbers its own.
        if name.endswith(".scr") and groups != [100]:
            print("FAIL: %s's icon groups are %s, not [100]" % (name, groups))
            status = 1
        images = group_images(res, res[RT_GROUP_ICON][groups[0]])
        if images != wanted:
            print("FAIL: %s's icon (%s px) is not resources/vandrel.ico (%s px)"
                  % (name, sorted(images), sorted(wanted)))
            status = 1
        else:
            print("%s: icon %d, %s px, the same as vandrel.ico" % (name, groups[0], sorted(images)))
    return status


if __name__ == "__main__":
    sys.exit(main())
