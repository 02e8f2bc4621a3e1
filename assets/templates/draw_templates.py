#!/usr/bin/env python3
"""Draws the built-in template pictures 00.jpg ... 37.jpg next to this file.

The pictures are plain SVG written here and turned into JPEG with command-line
tools from these Debian packages:

    apt-get install -y --no-install-recommends librsvg2-bin netpbm libjpeg-turbo-progs

    (rsvg-convert, pngtopnm + ppmtopgm, cjpeg)

Usage (python3, standard library only):

    python3 draw_templates.py              # redraw all 38 pictures
    python3 draw_templates.py 3 17         # redraw only these indices
    python3 draw_templates.py --svg DIR    # also keep the SVG sources in DIR
    python3 draw_templates.py --check      # verify size/coding/colour of the JPEGs

The build never runs this script: the JPEGs are checked in. Each picture keeps
its lower third plain so a caption fits there.
"""

import argparse
import math
import os
import random
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))

INK = '#2a2a2a'
SKIN = '#ffe0c2'
MOUTH = '#7a2232'
TONGUE = '#ee7f8f'
TEAR = '#a5dcff'
BLUSH = '#ff8ea0'
PAPER = '#fcfbf7'


# ---------------------------------------------------------------- svg basics

def num(v):
    if isinstance(v, float):
        s = ('%.2f' % v).rstrip('0').rstrip('.')
        return '0' if s in ('-0', '') else s
    return str(v)


def attrs(kw):
    return ''.join(' %s="%s"' % (k.rstrip('_').replace('_', '-'), num(v))
                   for k, v in kw.items() if v is not None)


def el(tag, **kw):
    return '<%s%s/>' % (tag, attrs(kw))


def g(*kids, **kw):
    return '<g%s>%s</g>' % (attrs(kw), ''.join(kids))


def tf(x=0, y=0, s=1.0, rot=0, sx=None):
    """translate/rotate/scale in that order, the usual way to place a shape."""
    out = 'translate(%s %s)' % (num(x), num(y))
    if rot:
        out += ' rotate(%s)' % num(rot)
    if s != 1 or sx is not None:
        out += ' scale(%s %s)' % (num(s if sx is None else sx), num(s))
    return out


def line(d, w=3.2, color=INK, **kw):
    return el('path', d=d, fill='none', stroke=color, stroke_width=w,
              stroke_linecap='round', stroke_linejoin='round', **kw)


def shape(d, fill, w=3.0, stroke=INK, **kw):
    return el('path', d=d, fill=fill, stroke=stroke if w else None,
              stroke_width=w or None, stroke_linejoin='round', **kw)


class Doc:
    """Per-picture <defs> and id counter (clip paths and gradients need ids)."""

    def __init__(self):
        self.defs = []
        self.n = 0

    def uid(self, prefix):
        self.n += 1
        return '%s%d' % (prefix, self.n)


DOC = Doc()


def clipped(d, *kids):
    cid = DOC.uid('clip')
    DOC.defs.append('<clipPath id="%s"><path d="%s"/></clipPath>' % (cid, d))
    return g(*kids, clip_path='url(#%s)' % cid)


def vgrad(stops):
    gid = DOC.uid('grad')
    DOC.defs.append('<linearGradient id="%s" x1="0" y1="0" x2="0" y2="1">%s</linearGradient>' % (
        gid, ''.join('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (num(o), c, num(a))
                     for o, c, a in stops)))
    return 'url(#%s)' % gid


def blob(shapes, fill, ow=3.0, ink=INK, **kw):
    """Overlapping shapes drawn as one silhouette: the outline pass goes first,
    so the seams between the shapes vanish under the fill pass."""
    back, front = [], []
    for s in shapes:
        kind = s[0]
        if kind == 's':                       # stroked path: limbs, fingers
            _, d, w = s
            back.append(line(d, w + 2 * ow, ink))
            front.append(line(d, w, fill))
            continue
        if kind == 'c':
            tag, a = 'circle', dict(cx=s[1], cy=s[2], r=s[3])
        elif kind == 'e':
            tag, a = 'ellipse', dict(cx=s[1], cy=s[2], rx=s[3], ry=s[4])
            if len(s) > 5:
                a['transform'] = 'rotate(%s %s %s)' % (num(s[5]), num(s[1]), num(s[2]))
        else:
            tag, a = 'path', dict(d=s[1])
        back.append(el(tag, fill=ink, stroke=ink, stroke_width=2 * ow, stroke_linejoin='round', **a))
        front.append(el(tag, fill=fill, **a))
    return g(*(back + front), **kw)


def mirror(fn, dx, y, style, **kw):
    """Left/right pair of a feature; style may be a (left, right) tuple."""
    a, b = style if isinstance(style, tuple) else (style, style)
    return fn(a, -dx, y, False, **kw) + fn(b, dx, y, True, **kw)


# ------------------------------------------------------------ face features

def eye(style, x, y, flip=False, s=1.0, look=(0, 0), ink=INK):
    u = -1 if flip else 1
    lx, ly = look[0] * u, look[1]     # both pupils look the same way
    hx = -1.8 * u                     # and catch the light from the same side
    k = []
    if style == 'dot':
        k += [el('ellipse', cx=lx, cy=ly, rx=4.6, ry=5.8, fill=ink),
              el('circle', cx=lx + hx, cy=ly - 2.2, r=1.6, fill='#fff')]
    elif style == 'blank':
        k.append(el('circle', cx=lx, cy=ly, r=2.6, fill=ink))
    elif style in ('big', 'star'):
        k += [el('ellipse', cx=lx, cy=ly, rx=7.5, ry=10, fill=ink),
              el('circle', cx=lx - hx, cy=ly + 4.5, r=1.6, fill='#fff')]
        if style == 'big':
            k.append(el('circle', cx=lx + hx * 1.3, cy=ly - 4, r=3, fill='#fff'))
        else:
            k.append(sparkle(lx + hx, ly - 3, 0.55, '#fff', w=0))
    elif style in ('wide', 'shock'):
        k += [el('circle', cx=0, cy=0, r=11, fill='#fff', stroke=ink, stroke_width=2.6),
              el('circle', cx=lx, cy=ly, r=4.4 if style == 'wide' else 2.2, fill=INK)]
    elif style == 'happy':
        k.append(line('M-8 3Q0 -8 8 3', color=ink))
    elif style == 'closed':
        k.append(line('M-8 -2Q0 6 8 -2', color=ink))
    elif style == 'line':
        k.append(line('M-8 0L8 0', color=ink))
    elif style == 'squint':
        k.append(line('M-7 -6L5 0L-7 6', color=ink))
    elif style == 'x':
        k.append(line('M-6 -6L6 6M6 -6L-6 6', color=ink))
    elif style == 'half':
        k += [el('path', d='M%s 0A7 7 0 0 0 %s 0Z' % (num(-7 + lx), num(7 + lx)), fill=ink),
              line('M-10 0L10 0', w=3.4, color=ink)]
    elif style == 'angry':
        k.append(el('path', d='M-8 -5L8 1Q8 8 0 8Q-8 8 -8 -5Z', fill=ink))
    elif style == 'teary':
        k += [el('ellipse', cx=0, cy=0, rx=9, ry=11.5, fill=ink),
              el('path', d='M-8.6 3Q0 15 8.6 3Q0 9 -8.6 3Z', fill=TEAR),
              el('circle', cx=hx * 1.6, cy=-4.5, r=3.4, fill='#fff'),
              el('circle', cx=-hx * 1.2, cy=2.5, r=1.7, fill='#fff')]
    return g(*k, transform=tf(x, y, s, sx=s * u))


def eyes(style, dx, y, **kw):
    return mirror(eye, dx, y, style, **kw)


def brow(style, x, y, flip=False, s=1.0, ink=INK, w=3.6):
    d = {'arch': 'M-9 2Q0 -5 9 2', 'angry': 'M-10 -5L9 2', 'worried': 'M-10 2L9 -5',
         'flat': 'M-9 0L9 0', 'high': 'M-9 -3Q0 -12 9 -3'}[style]
    return g(line(d, w, ink), transform=tf(x, y, s, sx=-s if flip else s))


def brows(style, dx, y, **kw):
    return mirror(brow, dx, y, style, **kw)


OPEN_MOUTHS = {
    # outline, bottom of the upper teeth (None: no teeth), tongue centre y
    'grin': ('M-18 -3Q0 3 18 -3Q16 19 0 20Q-16 19 -18 -3Z', 4, 15),
    'laugh': ('M-22 -6Q0 0 22 -6Q20 27 0 28Q-20 27 -22 -6Z', 2, 22),
    'shout': ('M-15 -8Q0 -12 15 -8Q17 22 0 26Q-17 22 -15 -8Z', -3, 20),
    'O': ('M0 -12C8 -12 10 -4 10 2C10 9 6 13 0 13C-6 13 -10 9 -10 2C-10 -4 -8 -12 0 -12Z', None, 9),
    'open': ('M-11 -2Q0 1 11 -2Q10 11 0 12Q-10 11 -11 -2Z', None, 9),
    'wail': ('M-16 6Q-14 -10 0 -10Q14 -10 16 6Q0 2 -16 6Z', None, None),
}


def mouth(style, x=0, y=0, s=1.0, rot=0):
    k = []
    if style in OPEN_MOUTHS:
        d, teeth, tongue = OPEN_MOUTHS[style]
        inner = [el('path', d=d, fill=MOUTH)]
        if teeth is not None:
            inner.append(el('rect', x=-30, y=-30, width=60, height=30 + teeth, fill='#fff'))
        if tongue is not None:
            inner.append(el('ellipse', cx=0, cy=tongue, rx=10, ry=6, fill=TONGUE))
        k += [clipped(d, *inner), shape(d, 'none', 3)]
    elif style == 'smile':
        k.append(line('M-12 -2Q0 9 12 -2'))
    elif style == 'bigsmile':
        k.append(line('M-17 -4Q0 14 17 -4'))
    elif style == 'pursed':
        k.append(line('M-7 3Q0 -3 7 3'))
    elif style == 'flat':
        k.append(line('M-9 0L9 0'))
    elif style == 'o':
        k.append(el('ellipse', cx=0, cy=0, rx=4, ry=5, fill=INK))
    elif style == 'smirk':
        k.append(line('M-12 2Q3 6 13 -5M10 -8L15 -3'))
    elif style == 'wavy':
        k.append(line('M-14 0q3.5 -4 7 0t7 0t7 0t7 0'))
    elif style == 'teeth':
        k += [el('rect', x=-17, y=-7, width=34, height=14, rx=5, fill='#fff', stroke=INK, stroke_width=3),
              line('M-16 0L16 0M-8 -7L-8 7M0 -7L0 7M8 -7L8 7', w=1.8)]
    elif style == 'cat':
        k.append(line('M-10 -1Q-5 6 0 -1Q5 6 10 -1'))
    elif style == 'blep':
        k += [shape('M-4 1Q-5 11 0 11Q5 11 4 1Z', TONGUE, 2.4), line('M0 3L0 7', w=1.4),
              line('M-10 -1Q-5 6 0 -1Q5 6 10 -1')]
    elif style == 'tongue':
        k += [shape('M-8 2Q-8 18 0 18Q8 18 8 2Z', TONGUE, 2.8), line('M0 5L0 12', w=1.8),
              line('M-13 -2Q0 8 13 -2')]
    elif style == 'pout':
        k.append(line('M-3 -6Q5 -5 0 0Q5 5 -3 6'))
    elif style == 'tremble':
        k.append(line('M-12 3L-8 -1L-4 3L0 -1L4 3L8 -1L12 3'))
    return g(*k, transform=tf(x, y, s, rot))


# ------------------------------------------------------------------- extras

def blush(dx, y, s=1.0, color=BLUSH):
    one = g(el('ellipse', cx=0, cy=0, rx=10, ry=5.5, fill=color, opacity=0.6),
            line('M-4 -2L-6 2M1 -2L-1 2M6 -2L4 2', w=1.3, color='#e0607a'))
    return g(one, transform=tf(-dx, y, s)) + g(one, transform=tf(dx, y, s))


def sweat(x, y, s=1.0, rot=0):
    return g(shape('M0 -10Q7 0 7 4A7 7 0 0 1 -7 4Q-7 0 0 -10Z', TEAR, 2.2),
             line('M3 1Q4 4 2 7', w=1.6, color='#fff'), transform=tf(x, y, s, rot))


def tear_stream(x, y, length, s=1.0):
    d = 'M-5 0L5 0L6 %s Q3 %s 0 %s Q-3 %s -6 %s Z' % (length, length + 6, length, length + 6, length)
    return g(shape(d, TEAR, 2.2), line('M1 4L1 %s' % (length - 4), w=1.6, color='#fff'), transform=tf(x, y, s))


def anger(x, y, s=1.0, color='#e8384f'):
    corner = 'M2 -10Q2 -2 10 -2'
    return g(*[line(corner, 3.6, color, transform='rotate(%d)' % a) for a in (0, 90, 180, 270)],
             transform=tf(x, y, s))


def qmark(x, y, s=1.0, rot=0, fill=INK):
    d = 'M-8 -12Q-8 -22 1 -22Q10 -22 10 -13Q10 -6 2 -3Q0 -2 0 4'
    if fill == INK:
        k = [line(d, 6.5), el('circle', cx=0, cy=13, r=4)]
    else:
        k = [line(d, 12), line(d, 6.5, fill), el('circle', cx=0, cy=13, r=5.8, fill=INK),
             el('circle', cx=0, cy=13, r=3.2, fill=fill)]
    return g(*k, transform=tf(x, y, s, rot))


def exclaim(x, y, s=1.0, rot=0, color=INK):
    return g(line('M0 -20L0 3', 6.5, color), el('circle', cx=0, cy=13, r=4, fill=color), transform=tf(x, y, s, rot))


def sparkle(x, y, s=1.0, color='#ffd23f', w=2.0):
    d = 'M0 -10Q1.6 -1.6 10 0Q1.6 1.6 0 10Q-1.6 1.6 -10 0Q-1.6 -1.6 0 -10Z'
    return g(shape(d, color, w), transform=tf(x, y, s))


def heart(x, y, s=1.0, color='#ff5a7a', rot=0):
    d = 'M0 8C-14 -1 -11 -12 -5 -12C-2 -12 0 -10 0 -7C0 -10 2 -12 5 -12C11 -12 14 -1 0 8Z'
    return g(shape(d, color, 2.2), transform=tf(x, y, s, rot))


def burst(x, y, r1, r2, n=10, color='#ffe14d', rot=0):
    pts = []
    for i in range(2 * n):
        r = r1 if i % 2 == 0 else r2
        a = math.pi * i / n
        pts.append('%s %s' % (num(r * math.cos(a)), num(r * math.sin(a))))
    return g(shape('M' + 'L'.join(pts) + 'Z', color, 2.6), transform=tf(x, y, 1, rot))


def shock_lines(x, y, s=1.0, n=3, spread=60, rot=0, color=INK):
    k = []
    for i in range(n):
        a = math.radians(-90 - spread / 2 + spread * i / max(n - 1, 1))
        k.append(line('M%s %sL%s %s' % (num(12 * math.cos(a)), num(12 * math.sin(a)),
                                           num(24 * math.cos(a)), num(24 * math.sin(a))), 3, color))
    return g(*k, transform=tf(x, y, s, rot))


def puff(x, y, s=1.0, color='#ffffff', rot=0):
    return g(blob([('c', 0, 0, 8), ('c', 9, -3, 7), ('c', 16, 3, 6), ('c', 6, 6, 6)], color, 2.2),
             transform=tf(x, y, s, rot))


def gloom(x0, x1, y, length, color='#6a6fc9'):
    k = []
    for i, x in enumerate(range(x0, x1 + 1, 8)):
        k.append(line('M%d %dL%d %d' % (x, y, x, y + length - (i % 2) * 8), 2.6, color, opacity=0.8))
    return g(*k)


def hand(pose, x, y, rot=0, s=1.0, fill=SKIN, sx=None):
    """Cartoon hand with the wrist at the origin and the fingers towards -y."""
    det = []
    if pose == 'fist':
        sh = [('c', 0, -11, 11.5)]
        det = [line('M-5 -21Q-3 -17 -5 -13M2 -22Q4 -18 2 -14', 1.8)]
    elif pose == 'open':
        sh = [('e', 0, -13, 11, 11)] + [('s', 'M%s -16L%s -31' % (num(x0), num(x1)), 5.4)
                                        for x0, x1 in ((-7, -10), (-2.5, -3.5), (2.5, 3), (7, 9.5))]
        sh.append(('s', 'M-8 -8L-17 -17', 6))
    elif pose == 'point':
        sh = [('c', 0, -10, 10.5), ('s', 'M3 -14L3 -34', 6), ('s', 'M-8 -10L-13 -18', 5.5)]
        det = [line('M-5 -19Q-3 -15 -6 -11', 1.8)]
    elif pose == 'thumb':
        sh = [('e', 0, -10, 12, 10), ('s', 'M-6 -14L-6 -31', 7.5)]
        det = [line('M2 -6L10 -6M2 -12L11 -12', 1.8)]
    elif pose == 'paw':
        sh = [('e', 0, -11, 11, 12)]
        det = [el('ellipse', cx=0, cy=-8, rx=5, ry=4, fill='#6a6a6a')] + \
            [el('circle', cx=cx, cy=cy, r=2.4, fill='#6a6a6a') for cx, cy in ((-6, -16), (0, -18.5), (6, -16))]
    return g(blob(sh, fill, 2.6), *det, transform=tf(x, y, s, rot, sx))


def cup(x, y, s=1.0, color='#6fb7a8'):
    return g(line('M18 -10Q30 -10 28 0Q26 8 16 6', 4.5),
             shape('M-20 -16L20 -16Q20 10 0 12Q-20 10 -20 -16Z', color, 3),
             el('ellipse', cx=0, cy=-16, rx=20, ry=5, fill='#c98b4e', stroke=INK, stroke_width=3),
             shape('M-30 14Q0 22 30 14Q0 8 -30 14Z', '#f3efe6', 2.6),
             line('M-6 -26Q-10 -32 -6 -38Q-2 -44 -6 -50M6 -26Q2 -32 6 -38', 2.2, '#9aa0a6', opacity=0.8),
             transform=tf(x, y, s))


def shades(y, dx=21, s=1.0):
    lens = 'M-15 -7L15 -7Q15 9 0 10Q-15 9 -15 -7Z'
    one = lambda x: g(shape(lens, '#1c1c22', 2.4), line('M-9 -3L-3 -3', 2, '#8fa6ff', opacity=0.8),
                      transform=tf(x, 0))
    return g(line('M-8 -5L8 -5', 3.4), line('M-%d -6L-%d -10M%d -6L%d -10' % (dx + 15, dx + 26, dx + 15, dx + 26), 3),
             one(-dx), one(dx), transform=tf(0, y, s))


def bubble_dots(x, y, s=1.0):
    return g(blob([('e', 0, 0, 30, 18), ('c', -20, -8, 12), ('c', 14, -12, 13), ('c', 24, 4, 10)], '#fff', 2.6),
             el('circle', cx=-22, cy=28, r=5, fill='#fff', stroke=INK, stroke_width=2.4),
             el('circle', cx=-30, cy=40, r=3, fill='#fff', stroke=INK, stroke_width=2.2),
             *[el('circle', cx=c, cy=0, r=3.4, fill=INK) for c in (-12, 0, 12)],
             transform=tf(x, y, s))


def snot(x, y, r=11):
    return g(el('circle', cx=0, cy=0, r=r, fill='#cfeeff', opacity=0.85, stroke='#5fa9d6', stroke_width=2),
             line('M%s %sQ%s %s %s %s' % (num(-r * .5), num(-r * .2), num(-r * .4), num(-r * .6),
                                            num(0), num(-r * .65)), 2, '#fff'),
             transform=tf(x, y))


# --------------------------------------------------------------- characters

def mushroom(hair='#262626', skin='#fffdf8', gloss=True):
    """Round face under a bowl of hair; features go at eyes y=20, mouth y=42."""
    d = ('M-68 12C-78 -44 -42 -70 0 -70C42 -70 78 -44 68 12'
         'C60 4 54 -2 45 -3C34 -4 26 2 16 -5C8 1 -8 1 -16 -5'
         'C-26 2 -34 -4 -45 -3C-54 -2 -60 4 -68 12Z')
    k = [el('ellipse', cx=0, cy=10, rx=56, ry=55, fill=skin, stroke=INK, stroke_width=3.4),
         shape(d, hair, 3.4)]
    if gloss:
        k.append(line('M-44 -40Q-26 -58 2 -59', 5, '#fff', opacity=0.3))
    return ''.join(k)


def panda_head(tilt=32, patch=(14, 19)):
    """Features go at eyes (+-25, 1) drawn in white, nose y=22, mouth y=36."""
    rx, ry = patch
    return ''.join([
        el('circle', cx=-46, cy=-44, r=19, fill=INK), el('circle', cx=46, cy=-44, r=19, fill=INK),
        el('ellipse', cx=0, cy=4, rx=64, ry=57, fill='#fff', stroke=INK, stroke_width=3.4),
        el('ellipse', cx=-25, cy=1, rx=rx, ry=ry, fill=INK, transform='rotate(%d -25 1)' % tilt),
        el('ellipse', cx=25, cy=1, rx=rx, ry=ry, fill=INK, transform='rotate(%d 25 1)' % -tilt),
        el('ellipse', cx=0, cy=22, rx=7, ry=4.5, fill=INK)])


def panda(face, arms=(), legs='stand', extra_front=''):
    """Whole panda: head scaled into the top, arms as (path, width) strokes."""
    if legs == 'stand':
        leg = [('e', -24, 82, 15, 14), ('e', 24, 82, 15, 14)]
    else:                                     # sitting, soles to the viewer
        leg = [('e', -34, 76, 17, 15), ('e', 34, 76, 17, 15)]
    pads = ''.join(el('ellipse', cx=c[1], cy=c[2] + 2, rx=7, ry=6, fill='#5b5b5b') for c in leg) \
        if legs == 'sit' else ''
    return ''.join([
        blob(leg, INK, 1), pads,
        blob([('e', 0, 40, 44, 42)], '#fff', 3.2),
        shape('M-42 22Q0 6 42 22L41 36Q0 22 -41 36Z', INK, 0),
        g(panda_head(), face, transform=tf(0, -38, 0.74)),
        blob([('s', d, w) for d, w in arms], INK, 1),
        extra_front])


def person(skin=SKIN, hair='bob', hair_color='#5b3a29', shirt=None, face=''):
    """Head and shoulders; features go at eyes (+-19, 6), mouth y=30."""
    hc = hair_color
    back, front = '', ''
    if hair == 'bob':
        back = shape('M-62 42C-72 -40 -40 -72 0 -72C40 -72 72 -40 62 42Q52 50 40 42L-40 42Q-52 50 -62 42Z', hc, 3.2)
        front = shape('M-54 -2C-58 -50 -30 -65 0 -65C30 -65 58 -50 54 -2C50 -16 42 -22 34 -22L27 -13L19 -24'
                      'L9 -15L0 -26L-9 -15L-19 -24L-27 -13L-34 -22C-42 -22 -50 -16 -54 -2Z', hc, 3.2)
    elif hair == 'long':
        back = shape('M-66 96C-78 20 -72 -74 0 -75C72 -74 78 20 66 96Q44 102 36 72L-36 72Q-44 102 -66 96Z', hc, 3.2)
        front = shape('M-54 12C-62 -50 -32 -67 0 -67C34 -67 62 -50 54 12C50 -8 44 -18 36 -26C26 -14 10 -12 -2 -26'
                      'C-12 -12 -30 -10 -40 -26C-47 -16 -51 -4 -54 12Z', hc, 3.2)
    elif hair == 'spiky':
        front = shape('M-53 -2C-60 -30 -50 -56 -30 -64L-36 -80L-14 -69L-8 -88L6 -71L22 -84L24 -64L44 -72L39 -54'
                      'C56 -44 58 -24 53 -2C45 -20 30 -27 14 -27C0 -20 -20 -31 -34 -25C-44 -21 -49 -14 -53 -2Z', hc, 3.2)
    elif hair == 'short':
        front = shape('M-51 -6C-58 -52 -30 -66 0 -66C30 -66 58 -52 51 -6C46 -28 30 -36 0 -37C-30 -36 -46 -28 -51 -6Z',
                      hc, 3.2)
    elif hair == 'curl':
        front = line('M-2 -55C-8 -70 8 -80 14 -70C19 -61 6 -56 6 -64', 4.2, hc)
    k = []
    if shirt:
        k.append(shape('M-58 110Q-60 66 -26 58L26 58Q60 66 58 110Z', shirt, 3.2))
        k.append(blob([('p', 'M-13 38L13 38L13 60Q0 68 -13 60Z')], skin, 3.0))
    k += [back, blob([('e', 0, 0, 50, 56), ('c', -50, 8, 10), ('c', 50, 8, 10)], skin, 3.2),
          line('M-52 4Q-47 8 -50 13M52 4Q47 8 50 13', 2, '#c99d7b'), face, front]
    return ''.join(k)


def cat_head(fur, stripe=None, ear='#f6a9b8', muzzle='#fffaf2'):
    """Features go at eyes (+-25, -2), mouth y=22."""
    k = [blob([('e', 0, 0, 66, 52), ('p', 'M-58 -16L-50 -74L-12 -46Z'), ('p', 'M58 -16L50 -74L12 -46Z')], fur, 3.2),
         shape('M-50 -32L-46 -62L-24 -44Z', ear, 0), shape('M50 -32L46 -62L24 -44Z', ear, 0)]
    if stripe:
        k.append(shape('M-8 -51L0 -30L8 -51ZM-26 -47L-14 -32L-16 -50ZM26 -47L14 -32L16 -50Z', stripe, 0))
        k.append(shape('M-66 -4L-48 0L-66 8ZM66 -4L48 0L66 8Z', stripe, 0))
    k += [el('ellipse', cx=-10, cy=22, rx=13, ry=10, fill=muzzle), el('ellipse', cx=10, cy=22, rx=13, ry=10, fill=muzzle),
          shape('M-6 12L6 12L0 18Z', '#f07f95', 2),
          line('M-24 18L-56 12M-24 24L-56 28M24 18L56 12M24 24L56 28', 1.8)]
    return ''.join(k)


# ---------------------------------------------------------------- backdrop

def backdrop(W, H, tint, pattern=None, deco='#000000', fade=(0.5, 0.72), seed=0):
    """Tinted top fading into a plain paper-coloured caption area."""
    k = [el('rect', x=0, y=0, width=W, height=H, fill=vgrad([(0, tint, 1), (fade[0], tint, 1),
                                                                (fade[1], PAPER, 1), (1, PAPER, 1)]))]
    rnd = random.Random(seed)
    p = []
    cx, cy = W / 2, H * 0.36
    if pattern == 'rays':
        n, R = 18, max(W, H)
        for i in range(n):
            a0, a1 = 2 * math.pi * i / n, 2 * math.pi * (i + 0.5) / n
            p.append(el('path', d='M%s %sL%s %sL%s %sZ' % (num(cx), num(cy), num(cx + R * math.cos(a0)),
                     num(cy + R * math.sin(a0)), num(cx + R * math.cos(a1)), num(cy + R * math.sin(a1)))))
    elif pattern == 'dots':
        step = max(W, H) / 16
        for j in range(12):
            for i in range(18):
                x = i * step + (step / 2 if j % 2 else 0)
                p.append(el('circle', cx=x, cy=j * step, r=step * (0.28 - 0.018 * j)))
    elif pattern == 'stripes':
        step = max(W, H) / 9
        for i in range(-10, 20):
            x = i * step
            p.append(el('path', d='M%s 0L%s 0L%s %sL%s %sZ' % (num(x), num(x + step / 2), num(x + step / 2 - H),
                                                                num(H), num(x - H), num(H))))
    elif pattern == 'bubbles':
        for _ in range(22):
            p.append(el('circle', cx=rnd.uniform(0, W), cy=rnd.uniform(0, H * 0.6), r=rnd.uniform(4, 18) * W / 220))
    elif pattern == 'stars':
        for _ in range(14):
            p.append(sparkle(rnd.uniform(0, W), rnd.uniform(0, H * 0.55), rnd.uniform(0.3, 0.7) * W / 220, deco, 0))
    elif pattern == 'grid':
        step = max(W, H) / 12
        for i in range(13):
            p.append(line('M%s 0L%s %s' % (num(i * step), num(i * step), num(H)), 1.5, deco))
            p.append(line('M0 %sL%s %s' % (num(i * step), num(W), num(i * step)), 1.5, deco))
    if p:
        k.append(g(*p, fill=deco, opacity=0.16))
    k.append(el('rect', x=0, y=0, width=W, height=H, fill=vgrad([(0, PAPER, 0), (fade[0], PAPER, 0),
                                                                (fade[1], PAPER, 1), (1, PAPER, 1)])))
    return ''.join(k)


def stage(W, H, *kids, sw=200, sh=200, top=0.03, bottom=0.69, dx=0.0):
    """Fits a sw x sh drawing (origin in its centre) above the caption area."""
    s = min(W * 0.96 / sw, (bottom - top) * H / sh)
    return g(*kids, transform=tf(W / 2 + dx * W, (top + bottom) / 2 * H, s))


# --------------------------------------------------------------- templates

def t_short_hair_1(W, H):
    face = ''.join([eyes('happy', 19, 8), blush(30, 22), mouth('open', 0, 30, 0.9),
                    sparkle(-36, -30, 0.8, '#ffd23f')])
    return backdrop(W, H, '#c9f0e4', 'dots', '#2f9e83') + stage(W, H,
        person(hair='bob', hair_color='#6b3f2a', shirt='#7cc8b5', face=face),
        sparkle(34, -36, 0.9, '#ffe066'), sparkle(70, -54, 0.6, '#ffffff'), sparkle(-72, -40, 0.5, '#ffffff'))


def t_short_hair_2(W, H):
    face = ''.join([eyes('wide', 19, 8, look=(0, -6)), brows('flat', 19, -12), mouth('wavy', 0, 32, 0.7),
                    sweat(40, -12, 1.1)])
    return backdrop(W, H, '#d4e4f7', 'stripes', '#5b7fb0') + stage(W, H,
        person(hair='spiky', hair_color='#1f1f24', shirt='#8893a8', face=face),
        line('M-12 64L-14 90M12 64L14 90', 2.6, '#f5f5f5'))


def t_panda_1(W, H):
    face = eyes('happy', 25, 1, ink='#fff') + mouth('open', 0, 36)
    return backdrop(W, H, '#ffd9e2', 'bubbles', '#ff7fa0', seed=2) + stage(W, H, panda(
        face, arms=[('M-36 20L-52 -20', 20), ('M36 24Q44 44 30 56', 20)]),
        heart(-62, -46, 1.0), heart(-78, -20, 0.6), line('M-70 -8Q-78 -18 -74 -30', 2.4, INK, opacity=0.6))


def t_panda_2(W, H):
    face = eyes('closed', 25, 1, ink='#fff') + mouth('cat', 0, 34) + blush(42, 26, 0.8)
    bamboo = g(el('rect', x=-5, y=-70, width=10, height=100, rx=4, fill='#7cc05a', stroke=INK, stroke_width=2.6),
               line('M-5 -40L5 -40M-5 -10L5 -10', 2.4),
               shape('M4 -52Q22 -66 34 -58Q20 -50 4 -52Z', '#5faa45', 2.2), transform=tf(22, 22, 1, 18))
    return backdrop(W, H, '#dff2cf', 'grid', '#6aa84f') + stage(W, H, panda(
        face, arms=[('M-36 24Q-20 46 14 40', 20), ('M36 24Q44 40 30 48', 20)], legs='sit',
        extra_front=bamboo))


def t_panda_3(W, H):
    face = eyes('half', 25, 1, ink='#fff', look=(-3, 0)) + mouth('flat', 0, 36) + brows('arch', 25, -26)
    arms = [('M-38 22Q-70 44 -72 14', 19), ('M38 22Q70 44 72 14', 19)]
    return backdrop(W, H, '#fff1c2', 'rays', '#f0b400') + stage(W, H, panda(face, arms=arms),
        hand('paw', -72, 18, -40, 1.05, INK), hand('paw', 72, 18, 40, 1.05, INK),
        line('M-86 -6Q-92 -16 -86 -26M86 -6Q92 -16 86 -26', 2.6))


def t_panda_4(W, H):
    face = eyes('angry', 25, 1, ink='#fff') + mouth('teeth', 0, 38, 0.8) + anger(34, -44, 0.9)
    arms = [('M-38 20L-50 48', 20), ('M38 20L50 48', 20)]
    return backdrop(W, H, '#ffd3cc', 'rays', '#e23d28') + stage(W, H, panda(face, arms=arms),
        puff(-80, -40, 1.0), puff(62, -58, 0.9), line('M-66 86L-80 92M66 86L80 92M-62 96L-74 104M62 96L74 104', 3))


def t_panda_5(W, H):
    head = g(panda_head(), eyes('half', 25, 1, ink='#fff', look=(3, 0)), mouth('flat', 0, 36, 0.8),
             transform=tf(-52, -2, 0.78))
    body = blob([('e', 40, 32, 66, 34)], '#fff', 3.2)
    legs = blob([('e', 96, 38, 20, 14, -10)], INK, 1)
    hind = blob([('e', 86, 56, 20, 12, 8)], INK, 1)
    paws = blob([('e', -86, 44, 20, 13), ('e', -20, 46, 20, 13)], INK, 1)
    return backdrop(W, H, '#e6e6e6', 'dots', '#000000', fade=(0.55, 0.74)) + stage(W, H,
        legs, body, shape('M-6 6Q8 30 -2 62L18 64Q26 28 12 2Z', INK, 0), hind, head, paws,
        line('M-110 66L124 66', 3, '#9a9a9a'), sw=260, sh=170, top=0.04, bottom=0.72)


def t_panda_6(W, H):
    face = mouth('smile', 0, 38, 0.7) + blush(40, 28, 0.9)
    arms = [('M-36 24Q-42 0 -24 -24', 16), ('M36 24Q42 0 24 -28', 16)]
    paws = hand('paw', -22, -22, 24, 1.05, INK) + hand('paw', 22, -26, -24, 1.05, INK)
    peek = eye('dot', -19, -44, ink='#fff', s=0.75)
    return backdrop(W, H, '#eadcff', 'bubbles', '#9b6bd6', seed=5) + stage(W, H, panda(face, arms=arms), paws, peek,
        heart(62, -60, 0.9), heart(76, -38, 0.6))


def t_spartan(W, H):
    crest = g(shape('M-10 -62C-20 -112 60 -118 82 -60L66 -52C56 -90 12 -96 8 -58Z', '#c8232c', 3),
              *[line('M%d -%dL%d -%d' % (x, 62 + (x + 10) // 3, x + 4, 82 + (x + 10) // 3), 2, '#7e1118')
                for x in range(-2, 64, 10)], transform=tf(-36, 0))
    helmet = shape('M-58 46C-66 -20 -52 -66 0 -68C52 -66 66 -20 58 46L34 54L28 16L14 10L14 52L-14 52L-14 10'
                   'L-28 16L-34 54Z', '#d09a3e', 3.2)
    slot = shape('M-42 -14L42 -14Q46 -2 38 6L14 8L14 50L-14 50L-14 8L-38 6Q-46 -2 -42 -14Z', '#3b2a1e', 3)
    shine = line('M-40 -34Q-30 -56 -4 -58', 5, '#ffe2a8', opacity=0.7)
    rivets = ''.join(el('circle', cx=x, cy=y, r=2.6, fill='#8a5f1f') for x, y in ((-48, 30), (48, 30), (-50, 10), (50, 10)))
    face = eyes('angry', 22, -4, ink='#fff3d6') + brows('angry', 22, -18, ink='#a8733a') + \
        mouth('shout', 0, 28, 0.55)
    cape = shape('M-80 110Q-78 60 -40 52L40 52Q78 60 80 110Z', '#a8202a', 3.2)
    shield = g(el('circle', cx=0, cy=0, r=40, fill='#b8832f', stroke=INK, stroke_width=3.2),
               el('circle', cx=0, cy=0, r=28, fill='none', stroke='#7a5218', stroke_width=4),
               el('circle', cx=0, cy=0, r=8, fill='#7a5218'), transform=tf(-62, 78))
    return backdrop(W, H, '#ffd8b0', 'rays', '#d0521b') + stage(W, H, cape, crest, helmet, slot, face, shine,
                                                                    rivets, shield, shock_lines(0, -86, 1.4, 5, 100))


def t_confused_dog(W, H):
    head = ''.join([
        blob([('p', 'M-56 -18L-48 -78L-10 -48Z'), ('p', 'M56 -18L48 -78L10 -48Z'), ('e', 0, 0, 62, 52)], '#e8973f', 3.2),
        shape('M-44 -30L-42 -62L-22 -44Z', '#f7d1a8', 0), shape('M44 -30L42 -62L22 -44Z', '#f7d1a8', 0),
        el('ellipse', cx=0, cy=24, rx=42, ry=26, fill='#fff7ea'),
        el('ellipse', cx=-22, cy=-22, rx=6, ry=4, fill='#fff7ea'), el('ellipse', cx=22, cy=-22, rx=6, ry=4, fill='#fff7ea'),
        eyes('dot', 22, -6), el('ellipse', cx=0, cy=10, rx=9, ry=6, fill=INK),
        line('M0 16L0 22M-10 24Q-5 29 0 22Q5 29 10 24'), mouth('o', 0, 32, 0.6)])
    return backdrop(W, H, '#fff2c4', 'dots', '#e0a030') + stage(W, H,
        g(head, transform=tf(-6, 10, 1.05, -16)),
        qmark(-92, -40, 1.4, -18, '#ffffff'), qmark(82, -58, 1.7, 12, '#ffffff'), qmark(104, 10, 1.1, 24, '#ffffff'),
        sw=250, sh=200)


def t_dorrimac(W, H):
    body = blob([('p', 'M-64 56C-78 -10 -52 -70 0 -70C52 -70 78 -10 64 56Q0 76 -64 56Z'),
                 ('e', -34, 66, 20, 11), ('e', 34, 66, 20, 11),
                 ('s', 'M-62 10Q-90 4 -96 -24', 10), ('s', 'M62 14Q88 30 100 16', 10),
                 ('s', 'M-20 -66L-34 -96', 4), ('s', 'M20 -66L36 -94', 4)], '#9b6bd6', 3)
    bobbles = el('circle', cx=-35, cy=-98, r=8, fill='#ffd23f', stroke=INK, stroke_width=3) + \
        el('circle', cx=37, cy=-96, r=8, fill='#7fe0c4', stroke=INK, stroke_width=3)
    belly = el('ellipse', cx=0, cy=30, rx=34, ry=22, fill='#c6a6ef')
    big_eye = g(el('circle', cx=0, cy=0, r=27, fill='#fff', stroke=INK, stroke_width=3),
                el('circle', cx=6, cy=3, r=13, fill='#46b06a'), el('circle', cx=7, cy=4, r=6.5, fill=INK),
                el('circle', cx=1, cy=-3, r=3.4, fill='#fff'),
                shape('M-29 -6Q0 -40 29 -6Q0 -20 -29 -6Z', '#7b4fb8', 3), transform=tf(0, -26))
    grin = g(shape('M-24 0Q0 10 24 0Q20 18 0 19Q-20 18 -24 0Z', MOUTH, 3),
             shape('M-4 3L6 3L5 11L-3 11Z', '#fff', 2), transform=tf(0, 10))
    freckles = ''.join(el('circle', cx=x, cy=y, r=2.2, fill='#6f44a8') for x, y in ((-40, 6), (-46, 0), (-36, -2),
                                                                                  (40, 6), (46, 0), (36, -2)))
    bowtie = shape('M0 48L-18 38L-18 58ZM0 48L18 38L18 58Z', '#ff6b6b', 2.6) + el('circle', cx=0, cy=48, r=5,
                                                                                 fill='#ff6b6b', stroke=INK, stroke_width=2.6)
    return backdrop(W, H, '#e3f6ee', 'stars', '#35a37a', seed=7) + stage(W, H, body, bobbles, belly, big_eye,
        grin, freckles, bowtie, hand('open', -96, -22, -20, 0.9, '#9b6bd6'), sparkle(110, -44, 0.9), sparkle(-120, 40, 0.6),
        sw=270, sh=210)


def t_quessel(W, H):
    legs = blob([('s', 'M%d 40L%d 64' % (x, x + (4 if i % 2 else -4)), 10) for i, x in enumerate(range(-120, 60, 30))],
                '#3d7d3a', 3)
    body = blob([('s', 'M-124 20L60 20', 68), ('s', 'M-150 0Q-170 -30 -150 -46', 9)], '#7cc46a', 3)
    tuft = blob([('c', -150, -50, 11), ('c', -140, -56, 8)], '#f2c94c', 2.6)
    spots = ''.join(el('ellipse', cx=x, cy=y, rx=r, ry=r * 0.7, fill='#5ea64d') for x, y, r in
                    ((-100, 4, 10), (-64, 24, 8), (-30, 2, 11), (6, 26, 7), (30, 6, 9)))
    belly = el('path', d='M-124 42L60 42L60 46L-124 46Z', fill='#b9e4a6')
    head = ''.join([blob([('c', 0, 0, 48), ('e', 42, 14, 22, 17)], '#7cc46a', 3),
                    el('ellipse', cx=60, cy=10, rx=8, ry=6, fill='#3b2a2a'),
                    eye('dot', -8, -12), el('circle', cx=22, cy=-12, r=13, fill='#e6f7ff', opacity=0.5),
                    eye('dot', 22, -12, True), el('circle', cx=22, cy=-12, r=13, fill='none', stroke='#c59a2e', stroke_width=3),
                    line('M34 -4Q44 20 38 40', 1.8, '#c59a2e'),
                    shape('M52 24Q38 18 28 30Q16 36 14 26Q22 32 28 22Q40 10 54 20Q66 12 78 22Q72 34 62 28Z', '#5a3a24', 2.2),
                    el('ellipse', cx=2, cy=-42, rx=44, ry=8, fill='#3b3b44', stroke=INK, stroke_width=3),
                    shape('M-26 -44Q-28 -84 2 -84Q32 -84 30 -44Z', '#3b3b44', 3),
                    el('rect', x=-27, y=-56, width=57, height=7, fill='#c23b3b')])
    return backdrop(W, H, '#fde6c8', 'stripes', '#e08a2e') + stage(W, H, legs, body, tuft, spots, belly,
        g(head, transform=tf(92, -16)), sw=330, sh=190, dx=-0.01)


def t_question_face(W, H):
    face = ''.join([eyes(('dot', 'half'), 19, 8), brows(('high', 'angry'), 19, -10), mouth('o', 0, 32, 0.9),
                    line('M-4 14Q0 22 5 15', 2.2, '#a06a45')])
    return backdrop(W, H, '#eae2d6', 'grid', '#8a6a4a') + stage(W, H,
        person(skin='#e8b48a', hair='short', hair_color='#24201e', shirt='#e6b23a', face=face),
        qmark(-78, -52, 1.5, -14), qmark(80, -64, 1.8, 10), qmark(86, 12, 1.2, 22))


def t_massage(W, H):
    towel = blob([('p', 'M-60 -2C-70 -60 -30 -78 0 -78C30 -78 70 -60 60 -2C40 -16 -40 -16 -60 -2Z'),
                  ('c', 30, -76, 16)], '#ffc3cf', 3)
    folds = line('M-40 -44Q0 -58 40 -44M-46 -22Q0 -36 46 -22M22 -82Q30 -72 40 -80', 2.2, '#e58aa0')
    face = ''.join([eyes('closed', 19, 8), blush(32, 20), mouth('cat', 0, 30, 0.9)])
    hands = hand('open', -44, 44, 160, 1.25) + hand('open', 44, 44, 200, 1.25)
    return backdrop(W, H, '#fde9d0', 'bubbles', '#f08a4b', seed=3) + stage(W, H,
        person(skin='#ffe6cf', hair='none', shirt='#f7f0e4', face=face), towel, folds,
        line('M-40 58Q0 70 40 58', 2.2, '#d6cbb8'), hands,
        line('M-76 12Q-84 22 -76 32M-84 6Q-96 22 -84 38M76 12Q84 22 76 32M84 6Q96 22 84 38', 2.4),
        heart(-70, -60, 0.8), heart(72, -70, 1.0), heart(84, -44, 0.6))


def t_brat(W, H):
    face = ''.join([eyes(('squint', 'big'), 19, 6), brows(('arch', 'high'), 19, -14), mouth('tongue', 0, 28, 1.1),
                    ''.join(el('circle', cx=x, cy=18, r=1.6, fill='#c77e55') for x in (-30, -25, -28, 25, 30, 27))])
    hands = hand('open', -76, 10, -18, 1.1) + hand('open', 76, 10, 18, 1.1)
    stripes = clipped('M-58 110Q-60 66 -26 58L26 58Q60 66 58 110Z',
                      *[el('rect', x=-60, y=y, width=120, height=7, fill='#ffffff', opacity=0.85) for y in (66, 80, 94)])
    return backdrop(W, H, '#d7f0ff', 'bubbles', '#3a9ad9', seed=9) + stage(W, H,
        person(skin='#ffe2c6', hair='curl', hair_color='#4a3326', shirt='#e84c4c', face=face), stripes, hands,
        line('M-94 -14Q-100 -2 -94 10M94 -14Q100 -2 94 10', 2.4))


def t_silly_cat_1(W, H):
    face = eye('wide', -25, -4, look=(5, 1)) + eye('wide', 25, -4, True, look=(-5, 1)) + \
        brows('worried', 25, -22, w=3) + mouth('blep', 0, 26, 1.1)
    return backdrop(W, H, '#fff0d0', 'dots', '#f08c00') + stage(W, H,
        g(cat_head('#f4a340', stripe='#c9701c'), transform=tf(0, 2, 1.1)),
        g(face, transform=tf(0, 2, 1.1)), sweat(74, -40, 1.0), sw=200, sh=190)


def t_silly_cat_2(W, H):
    face = ''.join([eye('wide', -26, -6, s=1.45, look=(3, 2)), eye('squint', 25, -4, True),
                    mouth('O', 0, 34, 0.8), shape('M8 44Q10 54 6 58Q2 54 4 46Z', TEAR, 1.8)])
    flower = g(*[el('circle', cx=8 * math.cos(a), cy=8 * math.sin(a), r=6, fill='#ff9ec4', stroke=INK, stroke_width=2)
                 for a in [i * math.pi * 2 / 5 for i in range(5)]],
               el('circle', cx=0, cy=0, r=5, fill='#ffd23f', stroke=INK, stroke_width=2), transform=tf(-40, -62))
    return backdrop(W, H, '#e4e8f4', 'stars', '#6b7bb8', seed=4) + stage(W, H,
        g(cat_head('#a3a9b8', stripe='#6e7484', muzzle='#f4f6fa'), face, flower, transform=tf(0, 4, 1.1)),
        g(*[line('M%d -90Q%d -98 %d -106' % (x, x - 6, x), 2.4) for x in (-10, 4, 18)]), sw=200, sh=200)


def t_mushroom_1(W, H):
    face = ''.join([eyes('happy', 21, 18), brows('high', 21, 4), mouth('grin', 0, 40, 1.1), blush(36, 32, 0.9)])
    return backdrop(W, H, '#fff1b8', 'rays', '#f5b700') + stage(W, H,
        g(mushroom(), face, transform=tf(-10, 0)), hand('thumb', 72, 70, 8, 1.5),
        sparkle(86, -40, 1.1), sparkle(-84, -62, 0.7), sw=220, sh=200)


def t_mushroom_2(W, H):
    face = ''.join([eyes('closed', 21, 20), brows('worried', 21, 7), mouth('wail', 0, 46, 1.1),
                    tear_stream(-21, 24, 36), tear_stream(21, 24, 36)])
    return backdrop(W, H, '#cfe6ff', 'bubbles', '#3a84d6', seed=1) + stage(W, H,
        mushroom(hair='#2d2b33'), face,
        sweat(-78, 10, 0.9, -20), sweat(80, 0, 1.0, 20), sweat(86, 40, 0.7, 30))


def t_mushroom_3(W, H):
    face = ''.join([eyes('angry', 21, 20), brows('angry', 21, 6), mouth('teeth', 0, 44)])
    return backdrop(W, H, '#ffd0cc', 'rays', '#d62828') + stage(W, H,
        mushroom(skin='#ffe6e0'), face, anger(38, -34, 1.3, '#ff3b3b'), anger(-74, -56, 0.9, '#ff3b3b'),
        puff(-96, -20, 1.1), puff(78, -10, 1.1, rot=180))


def t_mushroom_4(W, H):
    face = ''.join([eyes('shock', 21, 20, s=1.1), mouth('O', 0, 46, 1.1), gloom(-36, 36, -1, 14)])
    return backdrop(W, H, '#e3d9f7', 'stripes', '#6a4fb3') + stage(W, H,
        mushroom(hair='#3a2e2a'), face, exclaim(-82, -40, 1.4, -10), exclaim(84, -34, 1.2, 12),
        shock_lines(0, -74, 1.2, 5, 110))


def t_mushroom_5(W, H):
    face = ''.join([eyes('happy', 21, 16), mouth('laugh', 0, 38, 1.0), sweat(-44, 24, 0.8, 200), sweat(44, 24, 0.8, 160)])
    return backdrop(W, H, '#ffe2c2', 'rays', '#f07d00') + stage(W, H,
        g(mushroom(hair='#4a2f22'), face, transform=tf(0, 0, 1, -8)), hand('open', -74, 76, -30, 1.3),
        hand('open', 76, 72, 30, 1.3), line('M-100 36L-112 26M-102 50L-118 48M100 32L112 22M104 46L118 42', 3))


def t_girl_1(W, H):
    face = ''.join([eyes('star', 19, 6), blush(32, 20), mouth('bigsmile', 0, 28, 0.8)])
    clip = g(shape('M0 0L-12 -8L-12 8ZM0 0L12 -8L12 8Z', '#ff6f91', 2.4), el('circle', cx=0, cy=0, r=4, fill='#ff6f91',
                                                                               stroke=INK, stroke_width=2.4),
             transform=tf(40, -52, 1, 30))
    return backdrop(W, H, '#ffdbe8', 'bubbles', '#ff6f91', seed=6) + stage(W, H,
        person(hair='long', hair_color='#2a2326', shirt='#fff4c2', face=face), clip,
        heart(-80, -44, 1.0), heart(82, -20, 0.8), heart(70, -64, 0.6), sparkle(-70, -82, 0.6))


def t_girl_2(W, H):
    face = ''.join([eyes('angry', 19, 8), brows('angry', 19, -8), mouth('pout', -3, 30),
                    el('ellipse', cx=26, cy=26, rx=11, ry=9, fill=BLUSH, opacity=0.55)])
    tail = blob([('p', 'M40 -50Q90 -60 86 10Q80 50 96 70Q60 60 62 10Q62 -20 38 -30Z')], '#8a4b2a', 3)
    arms = blob([('s', 'M-44 76Q0 92 40 70', 20), ('s', 'M44 76Q0 92 -40 70', 20)], '#f08c5a', 3)
    return backdrop(W, H, '#ffe4cc', 'dots', '#f07d3a') + stage(W, H, tail,
        person(hair='bob', hair_color='#8a4b2a', shirt='#ffb38a', face=face), arms,
        el('circle', cx=46, cy=-40, r=7, fill='#ffd23f', stroke=INK, stroke_width=2.6),
        anger(-46, -56, 1.1), puff(-96, 20, 0.9))


def t_provoke(W, H):
    face = ''.join([eyes('half', 19, 8, look=(3, 0)), brows(('high', 'angry'), 19, -10), mouth('smirk', 2, 30)])
    return backdrop(W, H, '#e0f5d0', 'stripes', '#5aa02c') + stage(W, H,
        person(skin='#ffe0c2', hair='spiky', hair_color='#e0762b', shirt='#3a3f58', face=face),
        hand('open', 70, 50, 18, 1.5), line('M62 -12Q72 -24 88 -22M100 -8Q110 2 108 16', 2.6),
        sparkle(-80, -40, 0.8, '#ffffff'))


def t_mushroom_6(W, H):
    face = ''.join([eyes('half', 21, 20, look=(-4, 0)), brows(('flat', 'arch'), 21, 6), mouth('smirk', 4, 42)])
    return backdrop(W, H, '#d9f2d9', 'grid', '#3f8f3f') + stage(W, H,
        mushroom(hair='#26331f'), face, sweat(52, 6, 0.8), line('M-96 8L-80 12M-98 24L-80 24M-96 40L-80 36', 3),
        sw=210, sh=190)


def t_mushroom_7(W, H):
    face = ''.join([eyes('line', 21, 22), brows('flat', 21, 8), mouth('smile', -6, 42, 0.6), blush(34, 32, 0.8)])
    return backdrop(W, H, '#d4efec', 'dots', '#2a9d8f') + stage(W, H,
        g(mushroom(hair='#3b2a21'), face, transform=tf(-14, -6)), cup(58, 74, 1.2), hand('fist', 28, 92, 100, 1.2),
        sw=220, sh=210)


def t_panda_head_1(W, H):
    face = ''.join([eyes('happy', 25, 1, ink='#fff'), mouth('laugh', 0, 40, 1.0),
                    sweat(-56, 14, 0.8, 200), sweat(56, 14, 0.8, 160)])
    return backdrop(W, H, '#fff4b8', 'rays', '#f2a900') + stage(W, H,
        g(panda_head(), face, transform=tf(0, 0, 1.1, 6)),
        hand('paw', -86, 64, -30, 1.3, INK), hand('paw', 88, 60, 40, 1.3, INK),
        line('M-104 40L-118 30M-104 54L-120 52M104 36L118 24M106 50L122 46', 3.2))


def t_panda_head_2(W, H):
    face = ''.join([eyes('half', 25, 1, ink='#fff', look=(4, 0)), mouth('wavy', 0, 36, 0.9), sweat(52, -24, 1.2)])
    return backdrop(W, H, '#dbe9f4', 'grid', '#4a7aa0') + stage(W, H,
        g(panda_head(tilt=20), face, transform=tf(0, 4, 1.05, -6)),
        sweat(76, -8, 0.7, 15), *[el('circle', cx=x, cy=62, r=3.2, fill=INK) for x in (58, 70, 82)], sw=200, sh=190)


def t_girl_3(W, H):
    face = ''.join([eyes('teary', 19, 6), brows('worried', 19, -12, w=2.8), mouth('tremble', 0, 30, 0.7),
                    tear_stream(-19, 16, 16, 0.7), blush(32, 20, 0.9)])
    ribbon = g(shape('M0 0L-16 -10L-14 10ZM0 0L16 -10L14 10Z', '#6fa8ff', 2.4),
               el('circle', cx=0, cy=0, r=4.5, fill='#6fa8ff', stroke=INK, stroke_width=2.4), transform=tf(-42, -50, 1, -25))
    return backdrop(W, H, '#e6e0fb', 'stars', '#8a7be0', seed=8) + stage(W, H,
        person(hair='long', hair_color='#a86b3c', shirt='#f6f6ff', face=face), ribbon,
        shape('M-20 62L0 76L20 62', 'none', 2.6), sweat(70, -20, 0.8), sweat(-72, 0, 0.6))


def t_mushroom_8(W, H):
    face = ''.join([eyes('dot', 21, 22, look=(0, 2)), brows('worried', 21, 8), mouth('pursed', 0, 44),
                    blush(36, 34, 1.2)])
    fingers = hand('point', -50, 104, 78, 1.35) + hand('point', 50, 104, -78, 1.35, sx=-1.35)
    return backdrop(W, H, '#ffe0ea', 'bubbles', '#ff6f91', seed=11) + stage(W, H,
        mushroom(hair='#2b2326'), face, fingers, heart(74, -54, 0.9), heart(-76, -40, 0.6),
        shock_lines(0, 84, 0.7, 3, 70, 0, '#ff6f91'), sw=200, sh=230)


def t_mushroom_9(W, H):
    face = ''.join([eyes('closed', 21, 20), mouth('o', 0, 46, 0.8), snot(12, 38, 13),
                    shape('M-14 48Q-16 58 -12 64Q-8 58 -10 48Z', TEAR, 1.8)])
    moon = shape('M0 -14A14 14 0 1 0 10 10A11 11 0 1 1 0 -14Z', '#ffe27a', 2.4)
    return backdrop(W, H, '#dcd6f2', 'stars', '#5b4fa8', seed=12) + stage(W, H,
        g(mushroom(hair='#232035'), face, transform=tf(0, 6, 1, 10)), g(moon, transform=tf(-88, -60, 1.3)),
        sw=220, sh=200)


def t_mushroom_10(W, H):
    face = ''.join([eyes('dot', 21, 20, look=(3, -3)), brows(('flat', 'arch'), 21, 6), mouth('flat', 4, 44, 0.8)])
    return backdrop(W, H, '#d6f5e8', 'dots', '#2fa774') + stage(W, H,
        g(mushroom(hair='#2b2b2b'), face, transform=tf(-4, 44, 0.9)), hand('point', 36, 116, -20, 1.3),
        bubble_dots(34, -86, 1.1), sw=180, sh=270, top=0.02, bottom=0.72)


def t_slap(W, H):
    face = ''.join([eyes(('squint', 'x'), 19, 6), mouth('wavy', -4, 30, 0.8),
                    el('ellipse', cx=30, cy=22, rx=13, ry=9, fill='#ff6b6b', opacity=0.55)])
    drops = ''.join(sweat(x, y, s, r) for x, y, s, r in ((-66, 6, 0.7, -70), (-74, 30, 0.5, -100)))
    return backdrop(W, H, '#ffe7c7', 'rays', '#e85d04') + stage(W, H,
        burst(28, 14, 52, 30, 11), g(person(skin='#ffe3c8', hair='short', hair_color='#3a2a22', face=face),
                                      transform=tf(-24, 0, 0.95, -14)),
        hand('open', 76, 18, -80, 1.6), line('M112 -16L136 -22M116 4L144 4M112 24L136 30', 3.2),
        drops, g(shape('M-4 -6L4 -6L5 4Q0 8 -5 4Z', '#fff', 2), transform=tf(-92, -30, 1.2, -30)),
        sw=250, sh=190)


def t_mushroom_11(W, H):
    face = ''.join([shades(20, 21), mouth('smirk', 2, 44, 1.0)])
    return backdrop(W, H, '#cdeaff', 'rays', '#1c7ed6') + stage(W, H,
        mushroom(hair='#1c1c1c'), face, sparkle(-58, 8, 0.9, '#ffffff'), sparkle(72, -40, 1.2, '#ffe066'),
        sparkle(84, -10, 0.6, '#ffe066'), hand('thumb', -78, 74, -12, 1.3))


def t_panda_head_3(W, H):
    face = ''.join([eyes('happy', 25, 1, ink='#fff'), shape('M-16 34Q0 40 16 34', 'none', 3),
                    blush(42, 28, 0.9)])
    return backdrop(W, H, '#f4e2ff', 'dots', '#9b59b6') + stage(W, H,
        panda_head(), face, hand('paw', 4, 72, 8, 1.8, INK), shock_lines(-60, -40, 1.0, 3, 70, -40),
        sparkle(78, -70, 0.9), sparkle(-84, 10, 0.6))


def t_blank_stare(W, H):
    face = ''.join([eyes('blank', 26, 0), mouth('flat', 0, 26, 0.5)])
    wind = line('M-112 -34L-78 -34Q-66 -34 -68 -44Q-70 -52 -78 -48M-104 -14L-76 -14M-110 6L-84 6Q-74 6 -76 14',
                2.6, '#7d8ea3')
    leaf = shape('M0 -8Q10 -2 0 10Q-10 -2 0 -8Z', '#b5c96a', 2.2, transform=tf(84, -30, 1, 40)) + \
        line('M-1 8L3 14', 2, transform=tf(84, -30, 1, 40))
    crow = line('M70 -78Q78 -86 86 -78Q94 -86 102 -78', 3)
    return backdrop(W, H, '#e6ecf1', 'grid', '#8fa3b6') + stage(W, H,
        blob([('e', 0, 0, 62, 58)], '#fffefa', 3.4), face, wind, crow, leaf,
        *[el('circle', cx=x, cy=-76, r=3.2, fill=INK) for x in (-20, -4, 12)], sw=230, sh=190)


def t_righteous(W, H):
    head = g(person(skin='#f0d5bd', hair='short', hair_color='#222222',
                    face=''.join([eyes('closed', 19, 4), brows('high', 19, -14), mouth('smirk', 2, 30, 0.8)])),
             transform=tf(0, -42, 0.72, -10))
    body = blob([('p', 'M-34 4Q-36 -8 -18 -10L18 -10Q36 -8 34 4L30 62L-30 62Z'),
                 ('s', 'M-30 0L-58 26L-32 46', 13), ('s', 'M30 0L58 26L32 46', 13)], '#d0d0d0', 3)
    legs = blob([('s', 'M-14 62L-18 94', 15), ('s', 'M14 62L18 94', 15), ('e', -22, 96, 13, 6), ('e', 22, 96, 13, 6)],
                '#555555', 2.8)
    return backdrop(W, H, '#eeeeee', 'rays', '#777777') + stage(W, H, legs, body,
        hand('fist', -34, 46, -120, 0.9, '#f0d5bd'), hand('fist', 34, 46, 120, 0.9, '#f0d5bd'),
        line('M-12 -8L0 8L12 -8', 2.4, '#888888'), head, puff(-64, -26, 0.6), puff(50, -30, 0.6),
        sparkle(64, -70, 0.9, '#ffffff'),
        sw=200, sh=210)


TEMPLATES = [
    # list text, width, height, progressive, greyscale, drawing
    ('短发1', 234, 234, True, False, t_short_hair_1),
    ('短发2', 218, 218, True, False, t_short_hair_2),
    ('熊猫1', 160, 155, True, False, t_panda_1),
    ('熊猫2', 164, 156, True, False, t_panda_2),
    ('熊猫3', 208, 207, True, False, t_panda_3),
    ('熊猫4', 156, 172, True, False, t_panda_4),
    ('熊猫5', 160, 131, True, True, t_panda_5),
    ('熊猫6', 133, 139, True, False, t_panda_6),
    ('斯巴达1', 154, 172, True, False, t_spartan),
    ('懵逼狗', 264, 237, True, False, t_confused_dog),
    ('Dorrimac', 287, 213, True, False, t_dorrimac),
    ('Quessel', 347, 231, True, False, t_quessel),
    ('黑人问号', 225, 225, False, False, t_question_face),
    ('马杀鸡', 198, 197, True, False, t_massage),
    ('小屁孩', 198, 198, False, False, t_brat),
    ('蠢猫1', 266, 266, True, False, t_silly_cat_1),
    ('蠢猫2', 264, 265, True, False, t_silly_cat_2),
    ('蘑菇头1', 290, 265, False, False, t_mushroom_1),
    ('蘑菇头2', 206, 206, False, False, t_mushroom_2),
    ('蘑菇头3', 208, 210, False, False, t_mushroom_3),
    ('蘑菇头4', 220, 220, False, False, t_mushroom_4),
    ('蘑菇头5', 220, 220, False, False, t_mushroom_5),
    ('女生1', 220, 220, False, False, t_girl_1),
    ('女生2', 220, 220, False, False, t_girl_2),
    ('挑衅', 198, 198, False, False, t_provoke),
    ('蘑菇头6', 171, 163, False, False, t_mushroom_6),
    ('蘑菇头7', 258, 253, True, False, t_mushroom_7),
    ('熊猫头1', 400, 400, True, False, t_panda_head_1),
    ('熊猫头2', 182, 198, True, False, t_panda_head_2),
    ('女生3', 300, 300, True, False, t_girl_3),
    ('蘑菇头8', 186, 198, True, False, t_mushroom_8),
    ('蘑菇头9', 198, 175, True, False, t_mushroom_9),
    ('理直气壮', 198, 193, True, True, t_righteous),
    ('蘑菇头10', 125, 174, True, False, t_mushroom_10),
    ('打脸', 205, 177, True, False, t_slap),
    ('蘑菇头11', 300, 300, True, False, t_mushroom_11),
    ('熊猫头3', 300, 300, True, False, t_panda_head_3),
    ('茫然', 198, 187, True, False, t_blank_stare),
]

QUALITY = 92
# A faint paper grain: flat vector fills look sterile next to the photos
# people usually caption, and it hides banding in the backdrop gradients.
GRAIN = 0.16


def svg_for(index):
    global DOC
    DOC = Doc()
    _, w, h, _, _, draw = TEMPLATES[index]
    body = draw(w, h)
    grain = ('<filter id="grain" x="0" y="0" width="1" height="1" color-interpolation-filters="sRGB">'
             '<feTurbulence type="fractalNoise" baseFrequency="0.9" numOctaves="2" seed="%d" result="n"/>'
             '<feColorMatrix in="n" type="matrix" values="1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 0 0 0 0 1" result="grey"/>'
             '<feComposite in="SourceGraphic" in2="grey" operator="arithmetic" k2="1" k3="%s" k4="%s"/></filter>'
             % (index + 1, num(GRAIN), num(-GRAIN / 2)))
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
            '<defs>%s%s</defs><g filter="url(#grain)">%s</g></svg>\n'
            % (w, h, w, h, grain, ''.join(DOC.defs), body))


def render(index, svg_dir=None):
    _, w, h, progressive, grey, _ = TEMPLATES[index]
    svg = svg_for(index)
    out = os.path.join(HERE, '%02d.jpg' % index)
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, 'p.svg')
        with open(src, 'w', encoding='utf-8') as f:
            f.write(svg)
        if svg_dir:
            with open(os.path.join(svg_dir, '%02d.svg' % index), 'w', encoding='utf-8') as f:
                f.write(svg)
        png = os.path.join(tmp, 'p.png')
        subprocess.run(['rsvg-convert', '-w', str(w), '-h', str(h), '-b', PAPER, '-f', 'png', '-o', png, src],
                       check=True)
        pnm = subprocess.run(['pngtopnm', png], check=True, stdout=subprocess.PIPE).stdout
        if grey:
            pnm = subprocess.run(['ppmtopgm'], input=pnm, check=True, stdout=subprocess.PIPE).stdout
        # full-resolution chroma keeps the thin coloured outlines crisp
        cmd = ['cjpeg', '-quality', str(QUALITY), '-optimize', '-sample', '1x1']
        if progressive:
            cmd.append('-progressive')
        if grey:
            cmd.append('-grayscale')
        subprocess.run(cmd + ['-outfile', out], input=pnm, check=True)


# ------------------------------------------------------------------- check

def jpeg_frame(data):
    """(SOF marker, width, height, components) of the first frame header."""
    if data[:2] != b'\xff\xd8':
        raise ValueError('not a JPEG')
    i = 2
    while i + 4 <= len(data):
        if data[i] != 0xFF:
            raise ValueError('bad marker at %d' % i)
        m = data[i + 1]
        if m == 0xFF:
            i += 1
            continue
        seg = int.from_bytes(data[i + 2:i + 4], 'big')
        if 0xC0 <= m <= 0xCF and m not in (0xC4, 0xC8, 0xCC):
            h = int.from_bytes(data[i + 5:i + 7], 'big')
            w = int.from_bytes(data[i + 7:i + 9], 'big')
            return m, w, h, data[i + 9]
        if m == 0xDA:
            break
        i += 2 + seg
    raise ValueError('no frame header')


def check():
    total, bad = 0, 0
    print('idx  width height  SOF   comps   bytes  name')
    for i, (name, w, h, progressive, grey, _) in enumerate(TEMPLATES):
        with open(os.path.join(HERE, '%02d.jpg' % i), 'rb') as f:
            data = f.read()
        sof, jw, jh, comps = jpeg_frame(data)
        total += len(data)
        want = (w, h, 0xC2 if progressive else 0xC0, 1 if grey else 3)
        ok = (jw, jh, sof, comps) == want
        bad += not ok
        print('%02d  %5d %6d  0x%02X  %5d  %6d  %s%s' % (i, jw, jh, sof, comps, len(data), name,
                                                          '' if ok else '   MISMATCH, want %r' % (want,)))
    print('total: %d bytes (%.2f MB) in %d files' % (total, total / 1e6, len(TEMPLATES)))
    if not 600_000 <= total <= 1_600_000:
        print('total size outside 0.6-1.6 MB')
        bad += 1
    return bad == 0


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('indices', nargs='*', type=int)
    ap.add_argument('--svg', metavar='DIR', help='also write the SVG sources here')
    ap.add_argument('--check', action='store_true')
    a = ap.parse_args()
    if a.check:
        sys.exit(0 if check() else 1)
    if a.svg:
        os.makedirs(a.svg, exist_ok=True)
    for i in a.indices or range(len(TEMPLATES)):
        render(i, a.svg)


if __name__ == '__main__':
    main()
