※ A Japanese mail with two attachments, authenticated, to To, Cc and Bcc recipients.
「添付の中身です。」を「添付資料.txt」へ保存。
「binary」を「data.bin」へ保存。
メールホストは「127.0.0.1」。
メールSMTPポートは「@PORT@」。
メール認証方式は「login」。
メールIDは「taro」。
メールパスワードは「secret」。
メール送信元は「taro@example.com」。
メール送信者名は「山田 太郎」。
メール送信先は「hanako@example.com{改行} 次郎 <jiro@example.com> 」。
メールCCは「cc@example.com」。
メールBCCは「bcc@example.com」。
メールタイトルは「日本語の件名 test」。
メール本文は「こんにちは。{改行}.で始まる行{改行}二行目」。
メール添付ファイルは「添付資料.txt{改行}data.bin」。
メール送信。
「送りました」と言う。
