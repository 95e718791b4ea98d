※ Each failure of receiving names its cause; the checks come before any connection.
メールホストは「127.0.0.1」。
メールPOP3ポートは「@POP3PORT@」。
メールIDは「taro」。
メールパスワードは「secret」。
※ case: no host
メールホストは「」。
「受信」へメール受信。
※ case: no user
メールIDは「」。
「受信」へメール受信。
※ case: no password
メールパスワードは「」。
「受信」へメール受信。
※ case: refused login
メールパスワードは「wrong」。
「受信」へメール受信。
※ case: nobody listening
メールPOP3ポートは「1」。
「受信」へメール受信。
※ case: an empty mailbox with APOP
メール認証方式は「apop」。
「受信」へメール受信。
「受信/1.txt」が存在するか。
それを言う。
