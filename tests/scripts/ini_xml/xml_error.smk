※ An attribute without a value stops the program with the reader's message.
「before」を言う。
『<input checked>』の『input』をXML属性データ取得。
「not reached」を言う。
