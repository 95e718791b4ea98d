# Writes photo.png, photo.jpg and photo.bmp: a 4000 × 3000 picture with smooth
# gradients and fine noise, so the codecs see something like a photograph.
from PIL import Image, ImageFilter

WIDTH, HEIGHT = 4000, 3000


def write_photo():
    radial = Image.radial_gradient("L").resize((WIDTH, HEIGHT))
    linear = Image.linear_gradient("L").rotate(90).resize((WIDTH, HEIGHT))
    noise = Image.effect_noise((WIDTH, HEIGHT), 48)
    photo = Image.merge("RGB", (radial, linear, noise)).filter(ImageFilter.GaussianBlur(1.5))
    photo.save("photo.png")
    photo.save("photo.jpg", quality=90)
    photo.save("photo.bmp")


if __name__ == "__main__":
    write_photo()
