// A picture file that cannot be opened.
「none.png」を画像表示。
