# Read a 4000 x 3000 BMP; blur it with a 3 x 3 box.
from PIL import Image, ImageFilter

Image.open("photo.bmp").filter(ImageFilter.BoxBlur(1))
