※ The security policy file can never be opened as a settings file.
「before」を言う。
「sub/security.ini」のINIファイル開く。
「not reached」を言う。
