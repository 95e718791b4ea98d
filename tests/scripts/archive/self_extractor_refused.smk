※ A self-extracting program to be written outside the program's folder is
※ asked for; refused, the command ends quietly and writes nothing.
ランタイムのパス&「tests/script-work/archive/self_extractor_refused/」へ作業フォルダ変更。
「a.txt」を「out.sfx」へ自己解凍書庫作成。
「out.sfx」が存在するか。
それを言う。
