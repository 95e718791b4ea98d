※ A もし over several lines read again sets the line as reading it did: an
※ error right after it, at the end of a loop body (where no line mark
※ follows), names the line where the もし ended.
エラーを無視。
3回(
  「[{回数}]」を言う。
  もし、回数=5ならば
    「五」を言う。
  違えば、もし、回数=6ならば「六」を言う。未定義命令。「{エラー行}」を言う)
