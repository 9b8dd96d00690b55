"""The shared layout of the desktop data files for the plain Python readers of bench/: the
header with its category table, the schema block and entry count, and the type-coded fields.
The readers are the baseline that bench_dump measures lodestar-dump against."""
import struct

DELETED = ("4", "128", "129")


class DesktopFile:
    def __init__(self, path, fields):
        self.data = open(path, "rb").read()
        self.pos = 0
        self.fields = fields

    def i32(self):
        self.pos += 4
        return struct.unpack_from("<i", self.data, self.pos - 4)[0]

    def u16(self):
        self.pos += 2
        return struct.unpack_from("<H", self.data, self.pos - 2)[0]

    def counted(self):
        n = self.data[self.pos]
        self.pos += 1
        if n == 255:
            n = self.u16()
        self.pos += n
        return self.data[self.pos - n:self.pos]

    def header(self, sort=True):
        """The second header string, the category list and the table of positions by index."""
        self.pos += 4
        self.counted()
        second = self.counted()
        self.pos += 4
        names, keys = [], []
        for _ in range(self.i32() & 0xFF):
            keys.append(self.i32() & 0xFF)
            self.pos += 8
            names.append(self.counted())
            self.counted()
        order = list(range(len(names)))
        if sort:
            order.sort(key=lambda k: names[k].upper())
        positions = {keys[k]: p + 1 for p, k in enumerate(order)}
        self.positions = positions
        categories = ["Unfiled"] + [text(names[k]) for k in order]
        return second, categories, positions

    def records(self, category_field, read_rule=None):
        """Each record's values as texts, in the order the fields give them."""
        self.pos += 22 + 2 * self.fields
        count = self.i32() // self.fields
        out = []
        for _ in range(count):
            values = []
            for f in range(1, self.fields + 1):
                code = self.i32() & 0xFF
                if code == 8 and read_rule:
                    values.extend(read_rule(self))
                    continue
                value = self.i32()
                if f == category_field:
                    values.append(str(self.category(value)))
                elif code in (1, 3, 6):
                    values.append(str(value))
                elif code == 5:
                    values.append(self.counted())
            out.append(values)
        return out

    def category(self, value):
        return self.positions.get(value & 0xFF, 0)


def text(b):
    if isinstance(b, str):
        return b
    return b.decode("cp1252", errors="replace")


def number(value):
    try:
        return int(value)
    except (TypeError, ValueError):
        return None
