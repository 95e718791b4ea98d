// メモ記入 reads everything up to the end of input; the key/value form that
// follows finds no input left and is cancelled.
「最初のメモ」のメモ記入。
それと言う。
ダイアログキャンセルの値=「なし」。
「名前=太郎」を項目記入。
それと言う。
