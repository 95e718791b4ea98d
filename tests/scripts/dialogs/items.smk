// 項目記入: the rows come back as key=value lines, values typed by key.
「;項目=設定
名前=太郎
色=?(赤|青)赤
サイズ=?e12」を項目記入。
それと言う。
