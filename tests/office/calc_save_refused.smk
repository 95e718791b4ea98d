※ A save the security policy refuses writes nothing and is no error; a save
※ that cannot be written fails with the family's message.
エクセル起動。
(0,0)を「1」にエクセル設定。
「@WORK@/../refused.xlsx」へエクセル保存。
「@WORK@/../refused.xlsx」が存在するか。
それを言う。
「missing/book.xlsx」へエクセル保存。
