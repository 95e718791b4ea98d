※ The fixed request headers, cookies kept between requests of a run, and a form posting.
「http://127.0.0.1:@PORT@/show-headers」を「headers.txt」へHTTPダウンロード。
「headers.txt」を読む。
それを言う。
「http://127.0.0.1:@PORT@/show-cookie」を「before.txt」へHTTPダウンロード。
「before.txt」を読む。
それを言う。
「http://127.0.0.1:@PORT@/set-cookie」を「set.txt」へHTTPダウンロード。
「http://127.0.0.1:@PORT@/show-cookie」を「after.txt」へHTTPダウンロード。
「after.txt」を読む。
それを言う。
「q=a b{改行}名前=あ&い{改行}」を「http://127.0.0.1:@PORT@/echo」へHTTPポスト。
それを言う。
