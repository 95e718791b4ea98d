// Two bits per pixel is no depth a picture can have.
「絵」をイメージとして作成。
「絵」を2ビットに画像ビット数変更。
