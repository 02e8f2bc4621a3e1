#!/usr/bin/env python3
"""Draws the application icon (a rabbit in a flower wreath) and writes app.ico.

Standard library only, so the icon can be regenerated on any machine:
    python3 resources/draw_icon.py [--out PATH] [--preview PNG [--scale N]]
The output is deterministic; the committed app.ico is this script's output.
"""

import argparse
import math
import os
import struct
import zlib

WIDTH, HEIGHT = 50, 48
SUPERSAMPLE = 4  # 4x4 samples per pixel for anti-aliasing


class Shape:
    """A filled region with a bounding box, so most samples skip it cheaply."""

    def __init__(self, bbox, inside):
        self.x0, self.y0, self.x1, self.y1 = bbox
        self.inside = inside

    def contains(self, x, y):
        if x < self.x0 or x > self.x1 or y < self.y0 or y > self.y1:
            return False
        return self.inside(x, y)


def circle(cx, cy, r):
    r2 = r * r
    return Shape((cx - r, cy - r, cx + r, cy + r),
                 lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r2)


def ellipse(cx, cy, rx, ry, angle_deg=0.0):
    a = math.radians(angle_deg)
    ca, sa = math.cos(a), math.sin(a)
    ext = max(rx, ry)

    def inside(x, y):
        dx, dy = x - cx, y - cy
        u = dx * ca + dy * sa
        v = -dx * sa + dy * ca
        return (u / rx) ** 2 + (v / ry) ** 2 <= 1.0

    return Shape((cx - ext, cy - ext, cx + ext, cy + ext), inside)


def rounded_rect(x0, y0, x1, y1, r):
    def inside(x, y):
        qx = max(x0 + r - x, 0.0, x - (x1 - r))
        qy = max(y0 + r - y, 0.0, y - (y1 - r))
        return qx * qx + qy * qy <= r * r

    return Shape((x0, y0, x1, y1), inside)


# Palette (RGB)
WHITE = (255, 255, 255)
INK = (96, 70, 74)            # soft brown-grey outline, kinder than black
EAR_PINK = (248, 168, 186)
BLUSH = (255, 196, 206)
NOSE = (236, 112, 140)
EYE = (48, 34, 40)
LEAF = (86, 168, 72)
LEAF_DARK = (58, 128, 52)
VINE = (104, 150, 70)
YELLOW = (255, 214, 48)
ORANGE = (255, 146, 40)
PINK = (250, 122, 168)
CENTRE_WARM = (238, 110, 30)
CENTRE_GOLD = (255, 226, 90)

CX, CY = 25.0, 24.5   # centre of the wreath


def wreath_layers():
    layers = []
    rx, ry = 19.2, 18.4

    def on_ring(angle_deg, offset=0.0):
        a = math.radians(angle_deg)
        return CX + (rx + offset) * math.cos(a), CY + (ry + offset) * math.sin(a)

    # Thin vine: many tiny dots are simpler than a true elliptical annulus.
    for i in range(90):
        x, y = on_ring(i * 4.0)
        layers.append((circle(x, y, 0.75), VINE))

    # Leaves lie along the tangent, alternating outside and inside the vine.
    for i in range(24):
        ang = i * 15.0 + 7.5
        off = 1.5 if i % 2 == 0 else -1.5
        x, y = on_ring(ang, off)
        tangent = ang + 90.0 + (25.0 if i % 2 == 0 else -25.0)
        layers.append((ellipse(x, y, 2.9, 1.35, tangent), LEAF_DARK))
        layers.append((ellipse(x, y, 2.4, 0.85, tangent), LEAF))

    petal_colours = [YELLOW, PINK, ORANGE]
    centres = {YELLOW: CENTRE_WARM, PINK: CENTRE_GOLD, ORANGE: CENTRE_GOLD}
    # The top of the ring is left to leaves, where the ears reach up.
    for i in range(11):
        ang = -60.0 + i * 30.0
        x, y = on_ring(ang)
        colour = petal_colours[i % 3]
        for p in range(5):
            pa = math.radians(p * 72.0 + ang)
            layers.append((circle(x + 1.75 * math.cos(pa), y + 1.75 * math.sin(pa), 1.55),
                           colour))
        layers.append((circle(x, y, 1.15), centres[colour]))
    return layers


def rabbit_layers():
    layers = []
    hx, hy = CX, 26.5          # head centre
    body_y = 35.8

    # Every shape gets an ink silhouette slightly larger than its fill. All silhouettes
    # go down before any fill, so touching shapes merge into one outlined figure.
    ears = [(hx - 5.0, 14.2, -12.0), (hx + 5.0, 14.2, 12.0)]
    for ex, ey, tilt in ears:
        layers.append((ellipse(ex, ey, 3.4, 8.0, tilt), INK))
    layers.append((ellipse(hx, body_y + 0.6, 8.2, 5.2), INK))
    layers.append((ellipse(hx, hy, 9.6, 7.9), INK))

    for ex, ey, tilt in ears:
        layers.append((ellipse(ex, ey, 2.4, 7.0, tilt), WHITE))
        layers.append((ellipse(ex, ey + 0.8, 1.1, 5.0, tilt), EAR_PINK))
    layers.append((ellipse(hx, body_y + 0.6, 7.2, 4.2), WHITE))
    layers.append((ellipse(hx, hy, 8.6, 6.9), WHITE))
    # Front paws held up under the chin, drawn over the body.
    for dx in (-2.7, 2.7):
        layers.append((ellipse(hx + dx, body_y - 0.4, 2.2, 1.7), INK))
        layers.append((ellipse(hx + dx, body_y - 0.4, 1.45, 1.0), WHITE))

    # Face: wide-set eyes low on the head read as young and cute.
    for dx in (-3.7, 3.7):
        layers.append((ellipse(hx + dx, hy + 0.6, 1.3, 1.7), EYE))
        layers.append((circle(hx + dx + 0.5, hy + 0.0, 0.55), WHITE))
        layers.append((ellipse(hx + dx * 1.5, hy + 3.0, 1.7, 1.0), BLUSH))
    # Mouth: two small arcs, each an ink dot partly covered by a white one.
    for dx in (-0.95, 0.95):
        layers.append((circle(hx + dx, hy + 3.5, 0.95), INK))
        layers.append((circle(hx + dx, hy + 3.05, 0.9), WHITE))
    layers.append((ellipse(hx, hy + 2.4, 1.1, 0.8), NOSE))
    return layers


def scene():
    background = rounded_rect(0.0, 0.0, WIDTH, HEIGHT, 8.5)
    return [(background, WHITE)] + wreath_layers() + rabbit_layers()


def render():
    """Returns rows top-down of (r, g, b, a) with straight (non-premultiplied) alpha."""
    layers = scene()
    top_first = list(reversed(layers))
    n = SUPERSAMPLE
    step = 1.0 / n
    pixels = []
    for py in range(HEIGHT):
        row = []
        for px in range(WIDTH):
            acc = [0, 0, 0]
            covered = 0
            for sy in range(n):
                y = py + (sy + 0.5) * step
                for sx in range(n):
                    x = px + (sx + 0.5) * step
                    for shape, colour in top_first:
                        if shape.contains(x, y):
                            acc[0] += colour[0]
                            acc[1] += colour[1]
                            acc[2] += colour[2]
                            covered += 1
                            break
            if covered == 0:
                row.append((0, 0, 0, 0))
            else:
                # Every layer is opaque, so averaging covered samples un-premultiplies.
                row.append(tuple(int(round(c / covered)) for c in acc)
                           + (int(round(255 * covered / (n * n))),))
        pixels.append(row)
    return pixels


def ico_bytes(pixels):
    h, w = len(pixels), len(pixels[0])
    xor = bytearray()
    for row in reversed(pixels):           # DIBs are stored bottom-up
        for r, g, b, a in row:
            xor += bytes((b, g, r, a))
    mask_stride = ((w + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(pixels):
        line = bytearray(mask_stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:                     # mask bit 1 = transparent for legacy renderers
                line[x // 8] |= 0x80 >> (x % 8)
        mask += line
    header = struct.pack('<IiiHHIIiiII', 40, w, 2 * h, 1, 32, 0, len(xor), 0, 0, 0, 0)
    image = header + bytes(xor) + bytes(mask)
    directory = struct.pack('<HHH', 0, 1, 1)
    entry = struct.pack('<BBBBHHII', w, h, 0, 0, 1, 32, len(image), 6 + 16)
    return directory + entry + image


def png_bytes(pixels, scale):
    """An enlarged preview over a checkerboard, so transparent corners are visible."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body))

    h, w = len(pixels), len(pixels[0])
    raw = bytearray()
    for y in range(h * scale):
        raw.append(0)
        for x in range(w * scale):
            r, g, b, a = pixels[y // scale][x // scale]
            checker = 200 if ((x // 8) + (y // 8)) % 2 else 150
            raw += bytes(int(round((c * a + checker * (255 - a)) / 255)) for c in (r, g, b))
    ihdr = struct.pack('>IIBBBBB', w * scale, h * scale, 8, 2, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', ihdr)
            + chunk(b'IDAT', zlib.compress(bytes(raw), 9)) + chunk(b'IEND', b''))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--out', default=os.path.join(here, 'app.ico'))
    parser.add_argument('--preview', help='also write an enlarged PNG preview here')
    parser.add_argument('--scale', type=int, default=10)
    args = parser.parse_args()

    pixels = render()
    with open(args.out, 'wb') as f:
        f.write(ico_bytes(pixels))
    if args.preview:
        with open(args.preview, 'wb') as f:
            f.write(png_bytes(pixels, args.scale))


if __name__ == '__main__':
    main()
