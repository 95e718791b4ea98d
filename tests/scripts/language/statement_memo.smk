※ Sentences read again at the same place after what decides how they read
※ has changed.
エラーを無視。
※ そらもくする prepares each text anew, often where the last one stood: the
※ same place, another sentence.
A=0。
3回(「Aに{回数}を足す。Aを言う。」をそらもくする。)
3回(「{回数*11}を言う。」をそらもくする。)
3回(「({回数}+100)を言う。」をそらもくする。)
3回(「B={回数}*2。Bを言う。Bは{回数}+1。Bを言う。」をそらもくする。)
4回(「もし、{回数}=3ならば『真』を言う。違えば『偽』を言う。」をそらもくする。)
※ Xの before a literal is an argument of its own while X is a variable and
※ takes the literal as its key once X is a dictionary (the argument too
※ many of the first pass is passed over).
X=「v」。
2回(
  Xの「a」を言う。
  X=「a=1」。Xを辞書として扱う。
)
※ A word that comes into being splits the sentence anew.
2回(
  「[{回数}]」を言う。
  犬に花を言う。
  「夜」を「犬に花」に代入。
)
※ A name read at the same place with and without a local of that name in
※ scope, and before and after a global of that name comes into being.
Y=「大域」。
2回(見る。局所見る。)
2回(「[{Z}]」を言う。Zを言う。Z=「新」。)
※ A word an expression found goes away (a closed handle's variable) and
※ another word of the same name comes.
3回(
  もし、回数=1ならば、甲=7。
  もし、回数=2ならば(甲で「memo_handle.txt」のハンドルを開く。甲のハンドルを閉じる。甲=回数*100。)
  乙=1+甲。
  乙を言う。
)
おわり。

*見る
  Yを言う。
  戻る。
*局所見る
  Yをローカル変数。Y=「局所」。
  見る。
  戻る。
