# Read a 4000 x 3000 BMP and save it as PNG.
from PIL import Image

Image.open("photo.bmp").save("out.png")
