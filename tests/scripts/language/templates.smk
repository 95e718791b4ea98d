※ Templates expanded many times in a loop read the same as expanded once:
※ escapes in and out of braces, full-width braces and yen signs, empty and
※ unclosed braces, and templates joined to other pieces.
名=「山田」。
3回(
  「{回数}番目:{名}さん{回数*10}点」を言う。
  「［{回数}\t{名}］」を言う。
  「全角｛回数+1｝と￥ｎ改行」を言う。
  「波括弧の中の\n改行{回数\n}後」を言う。
  「空{}の括弧{回数」を言う。
  「入れ子{{回数}}」を言う。
  「前{回数}」&「後{回数}」を言う。
  「{名}の{名}{名}」を言う。
)
※ A template whose expression fails reports it each time.
エラーを無視。
2回(「値{10^20%3}です」を言う。)
「続き」を言う。
※ Expressions in braces read again while what they name changes: a number
※ that becomes a text, a dictionary that becomes a text.
A=1。B=「x」。C=0.5。
数の、「山」は、3。語=「山」。
4回(
  「[{A}][{A+1}][{数の語}][{数の語*2}][{A&B}][{B}][{C*2}][{A/3}][{A}{A}]」を言う。
  もし、回数=2ならば、A=「文字」。
  もし、回数=3ならば、数=「山=9」。
)
※ A template read again as the first token of a sentence: with its particle
※ and a literal after its の, as a count, calling a function, and joined to
※ the piece after it.
結果=「」。
4回(
  「商品{回数}、価格{回数*3}円」の「価格」を「値段」に置換。
  結果にそれを足す。
  「{回数}」回(「回」と言う。)
  「x{倍(回数)}」を言う。
  「z{回数}」 の文字数を言う。
  「n{A}」&「m」を言う。
)
結果を言う。
終わる。
*倍(?の)
Nをローカル変数。Nに1番目の引数得る。
それ=N*10。
戻る。
