// Tiling needs two image parts.
「絵」をイメージとして作成。
「押」をボタンとして作成。
「絵」へ「押」をタイル描画。
