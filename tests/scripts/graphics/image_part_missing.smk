// Drawing on a name that is no part gives the part look-up error.
「絵」を(1,1)から(5,5)へ線描画。
