# Read a 4000 x 3000 BMP and save it as a JPEG of quality 90.
from PIL import Image

Image.open("photo.bmp").save("out.jpg", quality=90)
