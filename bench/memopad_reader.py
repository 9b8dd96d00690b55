#!/usr/bin/env python3
"""A plain memo pad reader in Python, printing the records lodestar-dump memopad prints with
json.dumps: the baseline that bench_dump measures the whole command-line reader against."""
import json
import struct
import sys


def main(path):
    data = open(path, "rb").read()
    pos = 0

    def u8():
        nonlocal pos
        pos += 1
        return data[pos - 1]

    def i32():
        nonlocal pos
        pos += 4
        return struct.unpack_from("<i", data, pos - 4)[0]

    def counted():
        nonlocal pos
        n = u8()
        if n == 255:
            n = struct.unpack_from("<H", data, pos)[0]
            pos += 2
        pos += n
        return data[pos - n:pos]

    def text(b):
        return b.decode("cp1252", errors="replace")

    pos += 4
    counted()
    counted()
    pos += 4
    categories = ["Unfiled"]
    positions = {}
    for k in range(1, (i32() & 0xFF) + 1):
        key = i32() & 0xFF
        pos += 8
        categories.append(text(counted()))
        counted()
        positions[key] = k
    pos += 26 + 2 * 6 - 4
    count = i32() // 6
    memos = []
    for index in range(count):
        fixed = data[pos:pos + 33]
        pos += 33
        length = fixed[32]
        if length == 255:
            length = struct.unpack_from("<H", data, pos)[0]
            pos += 2
        body = data[pos:pos + length]
        pos += length
        tail = data[pos:pos + 16]
        pos += 16
        record_id, status = struct.unpack_from("<4xi4xi", fixed)
        private, category = struct.unpack_from("<4xi4xi", tail)
        title = body[:50].split(b"\0")[0].split(b"\r")[0]
        memos.append({
            "index": index,
            "recordId": record_id,
            "category": positions.get(category & 0xFF, 0),
            "private": (private & 0xFF) == 1,
            "deleted": (status & 0xFF) in (4, 128, 129),
            "title": text(title),
            "text": text(body.split(b"\0")[0]),
        })
    doc = {"file": path, "truncated": False, "categories": categories, "memos": memos}
    sys.stdout.write(json.dumps(doc, indent=2, ensure_ascii=False) + "\n")


if __name__ == "__main__":
    main(sys.argv[1])
