※ Downloads a short text, a file with a Japanese name and a 10 MB binary file: each arrives byte for byte.
「http://127.0.0.1:@PORT@/files/hello.txt」を「hello.txt」へHTTPダウンロード。
「hello.txt」を読む。
それを言う。
「http://127.0.0.1:@PORT@/files/日本語.txt」を「日本語.txt」へHTTPダウンロード。
「日本語.txt」を読む。
それを言う。
「http://127.0.0.1:@PORT@/files/big.bin」を「big.bin」へHTTPダウンロード。
「big.bin」を読む。
それのMD5取得。
それを言う。
※ A download over an existing file replaces it whole, the small one and the large one.
「old text that is longer than the new one」を「replaced.txt」へ保存。
「http://127.0.0.1:@PORT@/files/hello.txt」を「replaced.txt」へHTTPダウンロード。
「replaced.txt」を読む。
それを言う。
「http://127.0.0.1:@PORT@/files/big.bin」を「big.bin」へHTTPダウンロード。
「big.bin」を読む。
それのMD5取得。
それを言う。
