# Draw 10,000 text strings on a picture with a Japanese font.
from PIL import Image, ImageDraw, ImageFont

img = Image.new("RGB", (632, 453), "white")
draw = ImageDraw.Draw(img)
font = ImageFont.truetype("/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf", 16)
for i in range(1, 10001):
    draw.text((i % 500, i * 7 % 400), f"こんにちは{i}", font=font, fill="black")
