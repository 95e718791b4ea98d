# Read a 4000 x 3000 BMP; Grey scale.
from PIL import Image

img = Image.open("photo.bmp")
img.convert("L")
