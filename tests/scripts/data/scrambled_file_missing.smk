※ Loading a file that does not exist stops the program with the file's name.
「読む前」と言う。
メモに「ない.bin」を暗号解除して読込。
「ここには来ない」と言う。
