// A damaged picture file gives the loader's error with the decoder's reason.
「BM12345」を「broken.bmp」へ保存。
「broken.bmp」を画像表示。
