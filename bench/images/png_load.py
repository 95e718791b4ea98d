# Read a 4000 x 3000 PNG.
from PIL import Image

Image.open("photo.png").load()
