※ Opening a file that does not exist fails with the word processor's
※ message, naming the file as the script wrote it.
ワード起動。
「ない/手紙.docx」をワード開く。
