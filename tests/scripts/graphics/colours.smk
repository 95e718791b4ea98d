// RGB and CMYK give colour values red + green × 256 + blue × 65536.
RGB(255,0,0)を言う。
RGB(0,0,255)を言う。
RGB(300,0,0)を言う。
RGB(1.9,2,3)を言う。
CMYK(0,0,0,0)を言う。
CMYK(200,0,0,100)を言う。
CMYK(0,255,0,0)を言う。
