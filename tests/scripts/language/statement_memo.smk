※ Sentences read again at the same place after what decides how they read
※ has changed.
エラーを無視。
※ そらもくする prepares each text anew, often where the last one stood: the
※ same place, another sentence.
A=0。
3回(「Aに{回数}を足す。Aを言う。」をそらもくする。)
3回(「{回数*11}を言う。」をそらもくする。)
3回(「({回数}+100)を言う。」をそらもくする。)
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
