#!/usr/bin/env python3
"""A plain address book reader in Python, printing the records lodestar-dump address prints with
json.dumps: the baseline that bench_dump measures the command-line reader against."""
import json
import sys

from desktop_file import DELETED, DesktopFile, number, text


def main(path):
    f = DesktopFile(path, 30)
    second, categories, _ = f.header()
    labels = [text(l) for l in second.split(b"\n")[:4]]
    labels += [""] * (4 - len(labels))
    records = []
    for index, v in enumerate(f.records(25)):
        v = [text(x) for x in v]
        get = lambda i: v[i] if i < len(v) else ""
        last, first, company = get(3), get(4), get(6)
        shown = number(get(29)) or 1
        phone = 5 + 2 * (shown - 1)
        records.append({
            "index": index,
            "values": v,
            "deleted": get(1) in DELETED,
            "private": get(23) not in ("", "0"),
            "category": number(get(24)) or 0,
            "lastFirstName": ", ".join(x for x in (last, first) if x) or company,
            "companyLastName": ", ".join(x for x in (company, last) if x) or first,
            "displayedPhone": get(phone + 1),
            "displayedPhoneLabelId": number(get(phone)),
        })
    doc = {"file": path, "truncated": False, "categories": categories, "customLabels": labels,
           "phoneLabels": ["Work", "Home", "Fax", "Other", "E-mail", "Main", "Pager", "Mobile"],
           "records": records}
    sys.stdout.write(json.dumps(doc, indent=2, ensure_ascii=False) + "\n")


if __name__ == "__main__":
    main(sys.argv[1])
