※ A letter made by the test: its bookmark filled and text added at the end,
※ saved as .docx and .odt, then opened again in a new office and read back.
ワード起動。
「letter.odt」をワード開く。
「宛名」を「山田太郎」にワードブックマーク設定。
「追伸」&改行&「以上」をワード文字挿入。
ワード本文を得る。
それを言う。
「letter.docx」へワード保存。
「copy.odt」へワード保存。
ワード終了。
ワード起動。
「letter.docx」をワード開く。
ワード本文を得る。
それを言う。
「copy.odt」をワード開く。
ワード本文を得る。
それを言う。
ワード終了。
