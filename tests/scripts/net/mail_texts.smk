※ Header words, the mailbox splitter and the browse commands, which need no server.
「件名abc」をメールヘッダエンコード。
それを言う。
それをメールヘッダデコード。
それを言う。
「=?UTF-8?B?44GC?=」をメールヘッダデコード。
それを言う。
Mは「a{改行}.{改行}b{改行}.{改行}」。
Mから MBXメッセージ取得。
それを言う。
Mから MBXメッセージ取得。
それを言う。
「[{M}]」と言う。
ネットワークコンピューター列挙。
「[{それ}]」と言う。
「PC」の共有フォルダ列挙。
「[{それ}]」と言う。
