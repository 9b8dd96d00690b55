#!/usr/bin/env python3
"""A plain to-do list reader in Python, printing the records lodestar-dump todo prints with
json.dumps: the baseline that bench_dump measures the command-line reader against."""
import json
import sys

from desktop_file import DELETED, DesktopFile, number, text

NO_DATE = 47849.0  # 2031-01-01: a due date from there on is no due date


def main(path):
    f = DesktopFile(path, 10)
    _, categories, _ = f.header()
    records = []
    for index, v in enumerate(f.records(9)):
        v = [text(x) for x in v]
        get = lambda i: v[i] if i < len(v) else ""
        seconds = number(get(4))
        due = seconds / 86400 + 25569 if seconds is not None else None
        records.append({
            "index": index,
            "values": v,
            "deleted": get(1) in DELETED,
            "private": get(7) == "1",
            "completed": get(5) == "1",
            "priority": number(get(6)),
            "category": number(get(8)),
            "description": get(3),
            "note": get(9),
            "hasNote": get(9) != "",
            "dueDate": due,
            "hasDueDate": due is not None and due < NO_DATE,
        })
    doc = {"file": path, "truncated": False, "categories": categories, "records": records}
    sys.stdout.write(json.dumps(doc, indent=2, ensure_ascii=False) + "\n")


if __name__ == "__main__":
    main(sys.argv[1])
