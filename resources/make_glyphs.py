#!/usr/bin/env python3
"""Draws the window's glyphs as XPM images: the page buttons, the green button, the tray icon,
the small title-button arrow, the copy glyph and the 16 x 16 image list of the day view.

Run from this folder; it rewrites glyphs/*.xpm."""

import math
import os


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[None] * w for _ in range(h)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def fill(self, x, y, w, h, c):
        for j in range(y, y + h):
            for i in range(x, x + w):
                self.set(i, j, c)

    def rect(self, x, y, w, h, c):
        for i in range(x, x + w):
            self.set(i, y, c)
            self.set(i, y + h - 1, c)
        for j in range(y, y + h):
            self.set(x, j, c)
            self.set(x + w - 1, j, c)

    def line(self, x0, y0, x1, y1, c):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.set(x0, y0, c)
            if x0 == x1 and y0 == y1:
                break
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def disc(self, cx, cy, r, c):
        for j in range(self.h):
            for i in range(self.w):
                if (i + 0.5 - cx) ** 2 + (j + 0.5 - cy) ** 2 <= r * r:
                    self.set(i, j, c)

    def ring(self, cx, cy, r, c, width=1.0):
        for j in range(self.h):
            for i in range(self.w):
                d = math.hypot(i + 0.5 - cx, j + 0.5 - cy)
                if r - width <= d <= r:
                    self.set(i, j, c)

    def polygon(self, pts, c):
        for j in range(self.h):
            for i in range(self.w):
                x, y = i + 0.5, j + 0.5
                inside = False
                for k in range(len(pts)):
                    (x0, y0), (x1, y1) = pts[k], pts[(k + 1) % len(pts)]
                    if (y0 > y) != (y1 > y) and x < (x1 - x0) * (y - y0) / (y1 - y0) + x0:
                        inside = not inside
                if inside:
                    self.set(i, j, c)

    def xpm(self, name):
        colours = sorted({c for row in self.px for c in row if c})
        keys = "abcdefghijklmnopqrstuvwxyz0123456789"
        key = {c: keys[n] for n, c in enumerate(colours)}
        lines = ['/* XPM */', 'static const char* %s[] = {' % name,
                 '"%d %d %d 1",' % (self.w, self.h, len(colours) + 1), '"  c None",']
        lines += ['"%s c %s",' % (key[c], c) for c in colours]
        rows = ['"%s"' % ''.join(key[c] if c else ' ' for c in row) for row in self.px]
        lines.append(',\n'.join(rows))
        lines.append('};')
        return '\n'.join(lines) + '\n'


INK = '#202020'
GREY = '#808080'
WHITE = '#FFFFFF'


def green():
    c = Canvas(15, 25)
    c.polygon([(1, 3), (3, 1), (12, 1), (14, 3), (14, 22), (12, 24), (3, 24), (1, 22)], '#1B6E1B')
    c.polygon([(2, 4), (4, 2), (11, 2), (13, 4), (13, 21), (11, 23), (4, 23), (2, 21)], '#2FB82F')
    c.fill(4, 4, 3, 14, '#7BE27B')
    c.fill(5, 5, 1, 8, '#C8F7C8')
    return c


def datebook():
    c = Canvas(21, 21)
    c.fill(2, 3, 17, 16, WHITE)
    c.fill(2, 3, 17, 4, '#C62828')
    c.rect(2, 3, 17, 16, INK)
    for x in (6, 14):
        c.fill(x, 1, 2, 4, GREY)
    for row in range(3):
        for col in range(4):
            c.fill(4 + col * 4, 9 + row * 3, 2, 2, '#3A5BA0' if (row, col) != (1, 2) else '#C62828')
    return c


def address():
    c = Canvas(21, 21)
    c.fill(3, 2, 15, 17, '#F4E7C5')
    c.rect(3, 2, 15, 17, INK)
    c.fill(1, 5, 3, 2, INK)
    c.fill(1, 10, 3, 2, INK)
    c.fill(1, 15, 3, 2, INK)
    c.disc(10.5, 8, 2.6, '#3A5BA0')
    c.polygon([(6, 16), (7, 12.5), (14, 12.5), (15, 16)], '#3A5BA0')
    return c


def todo():
    c = Canvas(21, 21)
    c.fill(3, 1, 15, 19, WHITE)
    c.rect(3, 1, 15, 19, INK)
    for n, y in enumerate((4, 9, 14)):
        c.rect(5, y, 4, 4, INK)
        c.fill(11, y + 1, 5, 1, GREY)
        c.fill(11, y + 3, 4, 1, GREY)
        if n < 2:
            c.line(5, y + 1, 7, y + 3, '#2E9D2E')
            c.line(7, y + 3, 10, y - 1, '#2E9D2E')
            c.line(6, y + 1, 7, y + 2, '#2E9D2E')
    return c


def memo():
    c = Canvas(21, 21)
    c.polygon([(3, 2), (18, 2), (18, 14), (13, 19), (3, 19)], '#FFE98A')
    c.line(3, 2, 18, 2, INK)
    c.line(3, 2, 3, 18, INK)
    c.line(3, 18, 13, 18, INK)
    c.line(18, 2, 18, 13, INK)
    c.line(13, 18, 18, 13, INK)
    c.polygon([(13, 19), (13, 14), (18, 14)], '#D9B84A')
    for y in (6, 9, 12, 15):
        c.fill(5, y, 11 if y < 13 else 7, 1, '#8A7A40')
    return c


def tray():
    c = Canvas(16, 16)
    c.disc(8, 8, 7.5, '#1F3C7A')
    pts = []
    for k in range(8):
        a = -math.pi / 2 + k * math.pi / 4
        r = 6.8 if k % 2 == 0 else 2.2
        pts.append((8 + r * math.cos(a), 8 + r * math.sin(a)))
    c.polygon(pts, '#FFD54A')
    c.set(7, 7, WHITE)
    c.set(8, 7, WHITE)
    return c


def dropdown():
    c = Canvas(7, 4)
    for j in range(4):
        c.fill(j, j, 7 - 2 * j, 1, INK)
    return c


def copy():
    c = Canvas(16, 16)
    c.fill(1, 1, 9, 11, WHITE)
    c.rect(1, 1, 9, 11, INK)
    c.fill(6, 4, 9, 11, WHITE)
    c.rect(6, 4, 9, 11, INK)
    for y in (7, 9, 11):
        c.fill(8, y, 5, 1, GREY)
    return c


def note():
    # A page with a folded corner, 7 wide and 10 high, in the image's first 7 columns and 10
    # rows: the day view draws this image 8 pixels left of its row's right edge and 3 below the
    # top of a row of one line, so only those columns and rows land inside the row.
    c = Canvas(16, 16)
    c.polygon([(0, 0), (4, 0), (7, 3), (7, 10), (0, 10)], WHITE)
    c.line(0, 0, 3, 0, INK)
    c.line(3, 0, 6, 3, INK)
    c.line(6, 3, 6, 9, INK)
    c.line(0, 9, 6, 9, INK)
    c.line(0, 0, 0, 9, INK)
    c.line(3, 0, 3, 3, INK)
    c.line(3, 3, 6, 3, INK)
    for y in (5, 7):
        c.fill(2, y, 3, 1, GREY)
    return c


def repeat():
    # Two overlapping squares, narrow enough that the day view's glyphs, 8 pixels apart, do not
    # run into each other.
    c = Canvas(16, 16)
    c.fill(4, 4, 6, 6, WHITE)
    c.rect(4, 4, 6, 6, '#2E6BD1')
    c.fill(7, 7, 5, 5, WHITE)
    c.rect(6, 7, 6, 6, '#2E6BD1')
    return c


def alarm():
    # A small alarm clock: bells, a round face with its hands, feet.
    c = Canvas(16, 16)
    c.fill(4, 3, 2, 2, INK)
    c.fill(10, 3, 2, 2, INK)
    c.disc(8, 9, 3.9, INK)
    c.disc(8, 9, 2.9, '#FFE080')
    c.line(8, 7, 8, 9, INK)
    c.line(8, 9, 9, 10, INK)
    c.set(5, 13, INK)
    c.set(10, 13, INK)
    return c


def untimed():
    # The small diamond of an event without a time.
    c = Canvas(16, 16)
    c.polygon([(7.5, 2.5), (12.5, 7.5), (7.5, 12.5), (2.5, 7.5)], '#202020')
    c.polygon([(7.5, 4.5), (10.5, 7.5), (7.5, 10.5), (4.5, 7.5)], '#C62828')
    return c


def dayview():
    # The view buttons of the date book pages: one day, a week of seven, a month's grid.
    c = Canvas(10, 11)
    c.fill(1, 0, 8, 11, WHITE)
    c.rect(1, 0, 8, 11, INK)
    for y in (3, 5, 7):
        c.fill(3, y, 4, 1, GREY)
    return c


def weekview():
    c = Canvas(10, 11)
    c.fill(0, 1, 10, 9, WHITE)
    c.rect(0, 1, 10, 9, INK)
    for x in (2, 4, 6, 8):
        c.fill(x, 3, 1, 5, GREY)
    return c


def monthview():
    c = Canvas(10, 11)
    c.fill(0, 1, 10, 9, WHITE)
    c.rect(0, 1, 10, 9, INK)
    for y in (3, 5, 7):
        for x in (2, 4, 6):
            c.fill(x, y, 2, 1, GREY)
    return c


BLACK = '#000000'


def tdbox():
    # The to-do list's empty box: 8 x 8 at the cell's top left.
    c = Canvas(16, 16)
    c.rect(0, 0, 8, 8, BLACK)
    return c


def tdtick():
    # The same box with a tick that rises out past its top right corner.
    c = tdbox()
    c.fill(0, 0, 1, 1, None)
    for x, y in ((2, 4), (3, 5), (4, 6), (2, 3), (3, 4), (4, 5)):
        c.set(x, y, BLACK)
    c.line(4, 6, 10, 0, BLACK)
    c.line(4, 5, 9, 0, BLACK)
    c.fill(0, 0, 1, 1, BLACK)
    return c


def tdnote():
    # The note mark: a page outline 6 wide and 8 high with its lower right corner folded.
    c = Canvas(16, 16)
    c.line(0, 0, 5, 0, BLACK)
    c.line(0, 0, 0, 7, BLACK)
    c.line(5, 0, 5, 5, BLACK)
    c.line(0, 7, 3, 7, BLACK)
    c.line(3, 7, 5, 5, BLACK)
    c.line(3, 5, 3, 7, BLACK)
    c.line(3, 5, 5, 5, BLACK)
    return c


GLYPHS = {
    'green': green, 'datebook': datebook, 'address': address, 'todo': todo, 'memo': memo,
    'tray': tray, 'dropdown': dropdown, 'copy': copy,
    'note': note, 'repeat': repeat, 'alarm': alarm, 'untimed': untimed,
    'dayview': dayview, 'weekview': weekview, 'monthview': monthview,
    'tdbox': tdbox, 'tdtick': tdtick, 'tdnote': tdnote,
}

if __name__ == '__main__':
    here = os.path.dirname(os.path.abspath(__file__))
    for name, draw in GLYPHS.items():
        with open(os.path.join(here, 'glyphs', name + '.xpm'), 'w') as f:
            f.write(draw().xpm(name + '_xpm'))
