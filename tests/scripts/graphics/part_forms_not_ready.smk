// Until image parts exist, the image-part forms say they are not built yet.
「絵」を(1,1)から(5,5)へ線描画。
