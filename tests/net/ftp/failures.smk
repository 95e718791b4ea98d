※ Every FTP command but connecting, disconnecting and the transfer mode needs a connection; failures name their subject and leave local files alone.
FTPホスト＝「127.0.0.1:@PORT@」
FTPユーザーID＝「user」
FTPパスワード＝「secret」
進行度表示ダイアログ＝「0」
※ case: not connected
「アスキー」のFTP転送モード。
「a」のFTPファイル列挙。
※ case: wrong password
FTPパスワード＝「wrong」
FTP接続。
※ case: download into an existing file keeps it
「old」を「kept.txt」へ保存。
FTP接続。
エラーを無視。
「hello.txt」を「kept.txt」へFTPダウンロード。
「kept.txt」を読む。
それを言う。
※ case: download of a missing file
FTP接続。
「none.txt」を「none.txt」へFTPダウンロード。
※ case: upload of a folder
FTP接続。
「sub」へフォルダ作成。
「sub」を「sub」へFTPアップロード。
※ case: missing folders and files
FTP接続。
エラーを無視。
「nowhere」へFTP作業フォルダ。
「none.txt」のFTPファイル削除。
「nowhere」のFTPフォルダ削除。
「none.txt」から「x.txt」へFTPファイル名変更。
「none.txt」のFTPファイル情報。
それを言う。
※ case: names with line breaks are refused
FTP接続。
「a{改行}DELE hello.txt」のFTPファイル削除。
