# Draw 100,000 lines on a 632 x 453 white picture.
from PIL import Image, ImageDraw

img = Image.new("RGB", (632, 453), "white")
draw = ImageDraw.Draw(img)
for i in range(1, 100001):
    draw.line([(i % 600, i * 7 % 440), (i * 13 % 630, i * 3 % 450)], fill="black", width=2)
