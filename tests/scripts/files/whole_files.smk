※ Whole files, tests and listings.  The test runner's scratch folder lies
※ under the runtime's folder; SECURITY.INI beside this script sets the
※ level to low for it, since that folder is outside the program's folder.
ランタイムのパス&「tests/script-work/files/whole_files/」へ作業フォルダ変更。
「一行目」を「a.txt」へ書く。
「+追加」を「a.txt」へ追加保存。
「a.txt」を読む。
それを言う。
「a.txt」のファイルサイズ。
それを言う。
「a.txt」が存在するか。
それを言う。
「sub/deep」へフォルダ作成。
「sub」が存在するか。
それを言う。
「sub/」が存在するか。
それを言う。
「a.txt」から「sub/deep」へファイルコピー。
「a.txt」から「b.txt」へファイル名変更。
「*.txt」のファイル列挙。
それを言う。
「sub/*.txt」の全ファイル列挙。
それを言う。
「*」のフォルダ列挙。
それを言う。
「b.txt」のファイル完全削除。
「b.txt」が存在するか。
それを言う。
「sub」のフォルダ削除。
「sub/」が存在するか。
それを言う。
「dir/file.tar.gz」から拡張子を切り出す。
それを言う。
「../c」を「/a/b」で絶対パス展開。
それを言う。
