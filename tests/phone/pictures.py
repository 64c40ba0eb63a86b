"""Drawn stand-ins for photographs, as JPEG files. The same seed gives the same picture."""

import functools
import io
import math
import random

import numpy
from PIL import Image, ImageDraw, UnidentifiedImageError

_BACKDROPS = ["#f4c7a1", "#b8d8c7", "#c5d3f0", "#ecc5d3", "#f1e2a9", "#cfc4ea", "#b5dde6"]
_SKINS = ["#f6d3b8", "#e4b08a", "#c68a5e", "#8d5a3b", "#edc3a0"]
_HAIRS = ["#2b2024", "#5b3a26", "#a9652e", "#d8b36a", "#77777f"]
_SHIRTS = ["#33568c", "#b5473f", "#2f7262", "#41414d", "#d98a2b", "#6e4d9b"]
# Top of the sky, horizon, sun, nearest hill.
_SCENES = [
    [(58, 124, 206), (205, 230, 245), (255, 250, 225), (38, 92, 58)],
    [(64, 52, 120), (250, 160, 96), (255, 226, 160), (44, 28, 62)],
    [(12, 18, 48), (58, 82, 138), (236, 238, 250), (8, 12, 28)],
    [(120, 176, 214), (252, 226, 184), (255, 244, 214), (168, 92, 48)],
    [(150, 170, 200), (250, 214, 214), (255, 255, 245), (52, 78, 104)],
    [(30, 140, 170), (214, 242, 226), (255, 252, 220), (16, 84, 84)],
]


def portrait(seed, long_hair=False):
    choose = random.Random(seed).choice
    skin, hair = choose(_SKINS), choose(_HAIRS)
    image = Image.new("RGB", (400, 400), choose(_BACKDROPS))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((108, 62, 292, 330 if long_hair else 220), 90, hair)
    draw.ellipse((60, 296, 340, 540), choose(_SHIRTS))
    draw.rounded_rectangle((170, 230, 230, 330), 30, skin)
    draw.ellipse((126, 96, 274, 276), skin)
    draw.chord((116, 70, 284, 230), 175, 350, hair)
    for x in (164, 222):
        draw.ellipse((x, 176, x + 14, 192), "#2b2024")
    draw.arc((174, 204, 226, 244), 25, 155, "#7d3b34", 6)
    return _jpeg(image.resize((160, 160), Image.LANCZOS))


@functools.cache
def landscape(seed, width=960, height=720):
    chance = random.Random(seed)
    top, horizon, sun, ground = map(numpy.array, _SCENES[seed % len(_SCENES)])
    sky = numpy.linspace(top, horizon, height * 2 // 3).astype(numpy.uint8)
    image = Image.new("RGB", (width, height), tuple(horizon))
    image.paste(Image.fromarray(sky[:, None].repeat(width, axis=1)))
    draw = ImageDraw.Draw(image)
    x, y, radius = width * chance.uniform(0.25, 0.75), height * chance.uniform(0.2, 0.45), height / 14
    draw.ellipse((x - radius, y - radius, x + radius, y + radius), tuple(sun))
    for nearness in (0.3, 0.55, 0.8, 1.0):
        waves = [
            (chance.uniform(3, 7) * octave, chance.uniform(0, 7), 0.06 / octave) for octave in (1, 2, 5, 11)
        ]
        ridge = [
            (x, height * (0.35 + nearness / 2 + sum(a * math.sin(f * x / width + p) for f, p, a in waves)))
            for x in range(width + 1)
        ]
        colour = (horizon + (ground - horizon) * nearness).astype(int)
        draw.polygon([*ridge, (width, height), (0, height)], tuple(colour))
    return _jpeg(image)


@functools.lru_cache(maxsize=64)
def thumbnail(picture, pixels):
    """No bytes for what is not a picture."""
    try:
        image = Image.open(io.BytesIO(picture)).convert("RGB")
    except UnidentifiedImageError:
        return b""
    image.thumbnail((pixels, pixels))
    return _jpeg(image)


def _jpeg(image):
    file = io.BytesIO()
    image.save(file, "JPEG", quality=85)
    return file.getvalue()
