#!/usr/bin/env python3
"""A plain date book reader in Python, printing the records lodestar-dump datebook prints with
json.dumps (the times in the local zone, the repeat rule's fields, the start-day index and the
repeating events): the baseline that bench_dump measures the command-line reader against."""
import datetime
import json
import struct
import sys

from desktop_file import DELETED, DesktopFile, number, text

EPOCH = datetime.datetime(1899, 12, 30)


def local(seconds):
    """A desktop time as the local date-time number."""
    moment = datetime.datetime.fromtimestamp(seconds)
    return (moment - EPOCH).total_seconds() / 86400


def iso(value):
    try:
        day = float(value)
    except ValueError:
        return None
    return (EPOCH + datetime.timedelta(seconds=round(day * 86400))).isoformat()


def rule(f):
    """The repeat rule: its type, interval, end, day and week values, then the exceptions."""
    exceptions = [local(f.i32()) for _ in range(f.u16())]
    flag = f.u16()
    if flag == 0xFFFF:
        f.pos += 2
        length = f.u16()
        f.pos += length
    elif flag >> 8 != 0x80:
        return ["0", "0", "0", "0", "0"] + ["%.15g" % e for e in exceptions]
    kind, interval, end, _ = struct.unpack_from("<iiii", f.data, f.pos)
    f.pos += 16
    day = week = 0
    if kind & 0xFF in (1, 4):
        day = f.i32()
    elif kind & 0xFF == 2:
        f.pos += 4
        day = f.data[f.pos]
        f.pos += 1
    elif kind & 0xFF in (3, 5):
        day, week = f.i32(), f.i32()
    return [str(kind), str(interval), "%.15g" % local(end), str(day),
            str(week)] + ["%.15g" % e for e in exceptions]


def main(path):
    f = DesktopFile(path, 15)
    _, categories, _ = f.header(sort=False)
    records, start_days, repeating = [], [], []
    for index, v in enumerate(f.records(11, rule)):
        v = [text(x) for x in v]
        for k in (3, 4):
            v[k] = "%.15g" % local(int(v[k]))
        get = lambda i: v[i] if i < len(v) else ""
        records.append({
            "index": index,
            "values": v,
            "deleted": get(1) in DELETED,
            "private": get(9) == "1",
            "description": get(5),
            "note": get(7),
            "hasNote": get(7) != "",
            "start": iso(get(3)),
            "end": iso(get(4)),
            "untimed": get(8) == "1",
            "alarmSet": get(11) == "1",
            "alarmAdvance": number(get(12)),
            "alarmUnit": number(get(13)),
            "repeatType": number(get(14)),
            "repeatInterval": number(get(15)),
            "repeatEnd": iso(get(16)),
            "repeatDayValue": number(get(17)),
            "repeatWeekValue": number(get(18)),
        })
        start_days.append([int(float(v[3])), index])
        if get(14) not in ("", "0"):
            repeating.append(index + 1)
    start_days.sort()
    doc = {"file": path, "truncated": False, "categories": categories, "records": records,
           "startDayIndex": start_days, "repeating": repeating}
    sys.stdout.write(json.dumps(doc, indent=2, ensure_ascii=False) + "\n")


if __name__ == "__main__":
    main(sys.argv[1])
