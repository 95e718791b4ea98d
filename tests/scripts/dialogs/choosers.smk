// The colour and font choosers read their value as a line of text in a terminal.
色選択。それと言う。
フォント選択。それと言う。
ダイアログキャンセルの値=「なし」。
色選択。それと言う。
