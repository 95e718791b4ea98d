※ Japanese mail with an attachment goes out over SMTP and comes back over POP3 with headers, body and file intact.
「添付の中身です。」を「添付資料.txt」へ保存。
メールホストは「127.0.0.1」。
メールSMTPポートは「@PORT@」。
メールPOP3ポートは「@POP3PORT@」。
メールIDは「taro」。
メールパスワードは「secret」。
メール送信元は「taro@example.com」。
メール送信者名は「山田 太郎」。
メール送信先は「hanako@example.com」。
メールタイトルは「日本語の件名 test」。
メール本文は「こんにちは。{改行}.で始まる行{改行}二行目」。
メール添付ファイルは「添付資料.txt」。
メール送信。
メールタイトルは「二通目」。
メール本文は「二通目の本文」。
メール送信。
「受信」へメール受信。
「受信/1.txt」を読む。
それを言う。
「受信/2.txt」を読む。
それを言う。
「受信/添付資料.txt」を読む。
それを言う。
「受信/_添付資料.txt」を読む。
それを言う。
「受信/2.eml」が存在するか。
それを言う。
「受信」へメール受信。
「受信/3.txt」が存在するか。
それを言う。
