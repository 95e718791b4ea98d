# Read a 4000 x 3000 JPEG.
from PIL import Image

Image.open("photo.jpg").load()
