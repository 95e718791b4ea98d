# Read a 4000 x 3000 BMP; reduce it to half size by area averaging.
from PIL import Image

Image.open("photo.bmp").resize((2000, 1500), Image.Resampling.BOX)
