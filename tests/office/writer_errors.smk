※ A document without the bookmark: filling it fails with the word
※ processor's message naming the bookmark.
ワード起動。
「宛名」を「山田」にワードブックマーク設定。
