※ Reading a file that does not exist stops the program with the error.
「before」を言う。
Aに「no such file.txt」を読む。
「not reached」を言う。
