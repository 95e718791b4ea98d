# Read a 4000 x 3000 BMP; Turn a quarter clockwise.
from PIL import Image

img = Image.open("photo.bmp")
img.transpose(Image.Transpose.ROTATE_270)
