※ Every failing download names its URL and leaves the file alone; a failing posting gives the server's status line.
「old」を「kept.txt」へ保存。
※ case: missing file
「http://127.0.0.1:@PORT@/files/none.txt」を「kept.txt」へHTTPダウンロード。
※ case: redirection, not followed
「http://127.0.0.1:@PORT@/redirect」を「kept.txt」へHTTPダウンロード。
※ case: interrupted transfer
「http://127.0.0.1:@PORT@/cut-short」を「kept.txt」へHTTPダウンロード。
※ case: a server that never answers
「http://127.0.0.1:@PORT@/silent」を「kept.txt」へHTTPダウンロード。
※ case: nobody listening
「http://127.0.0.1:1/」を「kept.txt」へHTTPダウンロード。
※ case: the file is left alone
エラーを無視。
「http://127.0.0.1:@PORT@/files/none.txt」を「kept.txt」へHTTPダウンロード。
「kept.txt」を読む。
それを言う。
※ case: refused posting
「a=1」を「http://127.0.0.1:@PORT@/refuse」へHTTPポスト。
※ case: addresses of host names
「localhost」のIPアドレス取得。
それを言う。
「no-such-host.invalid」のIPアドレス取得。
それを言う。
※ case: https with a certificate nobody vouches for
「https://127.0.0.1:@HTTPSPORT@/files/hello.txt」を「kept.txt」へHTTPダウンロード。
