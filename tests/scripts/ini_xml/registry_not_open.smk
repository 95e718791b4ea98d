※ Registry commands need an open key; closing twice is harmless.
レジストリ閉じる。
レジストリ閉じる。
「before」を言う。
『名前』をレジストリ読む。
「not reached」を言う。
