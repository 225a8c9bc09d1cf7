"""Drawing helpers shared by the picture, key and screen-art generators (Pillow only).

Shapes are drawn at SUPER times their size and scaled down, which gives smooth edges.
"""
import colorsys
import functools

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

EMOJI_FONT = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"
BOLD_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
EMOJI_NATIVE = 109  # the only size the colour emoji font renders at
SUPER = 4


def rgb(hex_colour):
    h = hex_colour.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in range(0, len(h), 2))


def hsl(h, s, l, a=255):
    r, g, b = colorsys.hls_to_rgb((h % 360) / 360, l, s)
    return (round(r * 255), round(g * 255), round(b * 255), a)


def mix(c1, c2, t):
    return tuple(round(a + (b - a) * t) for a, b in zip(c1, c2))


def vertical_gradient(size, stops):
    """`stops`: [(position 0..1, colour), ...] from top to bottom."""
    w, h = size
    column = Image.new("RGBA", (1, h))
    px = column.load()
    for y in range(h):
        t = y / max(1, h - 1)
        for (p0, c0), (p1, c1) in zip(stops, stops[1:]):
            if p0 <= t <= p1:
                c = mix(rgba(c0), rgba(c1), (t - p0) / max(1e-9, p1 - p0))
                break
        else:
            c = rgba(stops[-1][1] if t > stops[-1][0] else stops[0][1])
        px[0, y] = c
    return column.resize((w, h), Image.NEAREST)


def horizontal_gradient(size, stops):
    return vertical_gradient((size[1], size[0]), stops).transpose(Image.Transpose.ROTATE_270).transpose(
        Image.Transpose.FLIP_LEFT_RIGHT)


def rgba(c):
    if isinstance(c, str):
        c = rgb(c)
    return tuple(c) + (255,) * (4 - len(c))


def radial_mask(size, centre=(0.5, 0.5), radius=(0.5, 0.5), falloff=1.0):
    """L mask, 255 at the centre fading to 0 at the given radii (fractions of the size)."""
    w, h = size
    # The stock gradient is 0 in the middle and 181 half-way out to the edge: scale it so
    # that the circle touching the edges is 0, then invert.
    base = Image.radial_gradient("L").point(lambda v: round(255 * max(0.0, 1 - v / 181) ** falloff))
    rw, rh = max(1, round(2 * radius[0] * w)), max(1, round(2 * radius[1] * h))
    blob = base.resize((rw, rh), Image.BILINEAR)
    mask = Image.new("L", size, 0)
    mask.paste(blob, (round(centre[0] * w - rw / 2), round(centre[1] * h - rh / 2)))
    return mask


def glow(canvas, colour, centre, radius, strength=1.0, falloff=1.0):
    mask = radial_mask(canvas.size, centre, radius, falloff)
    if strength != 1.0:
        mask = mask.point(lambda v: round(v * strength))
    layer = Image.new("RGBA", canvas.size, rgba(colour)[:3] + (0,))
    layer.putalpha(mask)
    canvas.alpha_composite(layer)


def rounded_mask(size, radius, box=None):
    """L mask of a rounded rectangle, drawn supersampled; `box` defaults to the whole size."""
    w, h = size
    big = Image.new("L", (w * SUPER, h * SUPER), 0)
    x0, y0, x1, y1 = box if box else (0, 0, w, h)
    ImageDraw.Draw(big).rounded_rectangle(
        (x0 * SUPER, y0 * SUPER, x1 * SUPER - 1, y1 * SUPER - 1), radius=radius * SUPER, fill=255)
    return big.resize(size, Image.LANCZOS)


def ellipse_mask(size, box):
    w, h = size
    big = Image.new("L", (w * SUPER, h * SUPER), 0)
    ImageDraw.Draw(big).ellipse(tuple(v * SUPER for v in box), fill=255)
    return big.resize(size, Image.LANCZOS)


def polygon_mask(size, points):
    w, h = size
    big = Image.new("L", (w * SUPER, h * SUPER), 0)
    ImageDraw.Draw(big).polygon([(x * SUPER, y * SUPER) for x, y in points], fill=255)
    return big.resize(size, Image.LANCZOS)


def fill(canvas, mask, paint):
    """Composites `paint` (a colour or an RGBA image of the canvas size) through `mask`."""
    if not isinstance(paint, Image.Image):
        paint = Image.new("RGBA", canvas.size, rgba(paint))
    layer = paint.copy()
    alpha = ImageChops.multiply(layer.getchannel("A"), mask)
    layer.putalpha(alpha)
    canvas.alpha_composite(layer)


def shadow_of(image, blur, opacity=0.35, colour=(0, 0, 0)):
    alpha = image.getchannel("A").filter(ImageFilter.GaussianBlur(blur))
    alpha = alpha.point(lambda v: round(v * opacity))
    out = Image.new("RGBA", image.size, colour + (0,))
    out.putalpha(alpha)
    return out


def padded(image, pad):
    out = Image.new("RGBA", (image.width + 2 * pad, image.height + 2 * pad), (0, 0, 0, 0))
    out.paste(image, (pad, pad))
    return out


def paste_with_shadow(canvas, image, centre, blur=6, offset=(0, 5), opacity=0.32):
    pad = blur * 3
    big = padded(image, pad)
    shadow = shadow_of(big, blur, opacity)
    x = round(centre[0] - big.width / 2)
    y = round(centre[1] - big.height / 2)
    canvas.alpha_composite(shadow, (x + offset[0], y + offset[1]))
    canvas.alpha_composite(big, (x, y))


@functools.lru_cache(maxsize=None)
def emoji_native(text):
    """The emoji as the font draws it, cropped to its ink."""
    font = ImageFont.truetype(EMOJI_FONT, EMOJI_NATIVE)
    im = Image.new("RGBA", (EMOJI_NATIVE * 3, EMOJI_NATIVE * 2), (0, 0, 0, 0))
    ImageDraw.Draw(im).text((EMOJI_NATIVE // 2, EMOJI_NATIVE // 3), text, font=font, embedded_color=True)
    box = im.getbbox()
    if box is None:
        raise ValueError(f"the emoji font has no picture for {text!r}")
    return im.crop(box)


def emoji(text, height):
    """The emoji scaled so that its taller side is `height` pixels, lightly sharpened."""
    native = emoji_native(text)
    scale = height / max(native.width, native.height)
    size = (max(1, round(native.width * scale)), max(1, round(native.height * scale)))
    out = native.resize(size, Image.LANCZOS)
    if scale > 1:
        rgb_part = out.convert("RGB").filter(ImageFilter.UnsharpMask(radius=1.2, percent=55, threshold=2))
        rgb_part.putalpha(out.getchannel("A"))
        out = rgb_part
    return out


def font(size):
    return ImageFont.truetype(BOLD_FONT, size)


def text_image(text, size, colour, stroke=0, stroke_colour=None):
    f = font(size)
    box = ImageDraw.Draw(Image.new("L", (1, 1))).textbbox((0, 0), text, font=f, stroke_width=stroke)
    w, h = box[2] - box[0], box[3] - box[1]
    im = Image.new("RGBA", (w + 4, h + 4), (0, 0, 0, 0))
    ImageDraw.Draw(im).text((2 - box[0], 2 - box[1]), text, font=f, fill=rgba(colour),
                            stroke_width=stroke, stroke_fill=rgba(stroke_colour or colour))
    return im


def paste_centred(canvas, image, centre):
    canvas.alpha_composite(image, (round(centre[0] - image.width / 2), round(centre[1] - image.height / 2)))


def downsample(image, size):
    return image.resize(size, Image.LANCZOS)
