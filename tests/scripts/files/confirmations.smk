※ At the mid level (no section for this script in SECURITY.INI) a name
※ with "*" is always confirmed; the answers come from standard input.
※ The policy file itself is refused with a warning at any level.
ランタイムのパス&「tests/script-work/files/confirmations/」へ作業フォルダ変更。
「x」を「a*.txt」へ書く。
「a*.txt」が存在するか。
それを言う。
「x」を「b*.txt」へ書く。
「b*.txt」が存在するか。
それを言う。
「x」を「Security.Ini」へ書く。
「Security.Ini」が存在するか。
それを言う。
「x」を「c*.txt」へ書く。
「x」を「d*.txt」へ書く。
「d*.txt」が存在するか。
それを言う。
