※ Each failure of sending names its cause; the checks come before any connection.
メールホストは「127.0.0.1」。
メールSMTPポートは「@PORT@」。
メール送信元は「taro@example.com」。
メール送信先は「hanako@example.com」。
メール本文は「本文」。
※ case: no body
メール本文は「」。
メール送信。
※ case: no host
メールホストは「」。
メール送信。
※ case: no recipient
メール送信先は「」。
メール送信。
※ case: missing attachment
メール添付ファイルは「ない.txt」。
メール送信。
※ case: refused login
メール認証方式は「LOGIN」。
メールIDは「taro」。
メールパスワードは「wrong」。
メール送信。
※ case: nobody listening
メールSMTPポートは「1」。
メール送信。
