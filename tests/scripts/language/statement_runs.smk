※ Statements a loop runs again and again, each of whose words only pushes
※ itself, are read in one step once they have been seen: whatever would
※ read them otherwise must still do so.
エラーを無視。
※ The same sentence in a label run as a statement and called as a function,
※ where arguments bind by position.
Y=「」。
4回(追加。)
Yを言う。
Y=「」。
4回(Z=追加()。)
Yを言う。
Y=「」。
4回(追加。)
Yを言う。
※ A word that comes into being splits the sentence anew.
6回(
  犬に花を言う。
  もし、回数=4ならば、「夜」を「犬に花」に代入。
)
※ An argument left out is それ, put in by binding.
それ=「」。
4回(「a」を足す。それを言う。)
※ A sentence that goes on past a line ending in a comma, and sentences that
※ end with their line.
A=「」。
4回(
  Aに、
  「x」を足す
  Aを言う
)
※ A particle that comes to be a variable's name.
6回(
  「{回数}」と言う。
  もし、回数=4ならば、と=1。
)
※ A sentence with a word that reads on at once (Aの), and a label's
※ sentences that start from its arguments.
A=「xy」。
5回(
  Aの文字数を言う。
  もし、回数=3ならば、A=「xyz」。
)
5回(Z=二倍(回数)。Zを言う。)
おわり。

*追加
  「b」をYに足す。
  戻る。
*二倍(?の)
  Nをローカル変数。Nに1番目の引数得る。
  それ=N*2。
  戻る。
