※ The same sentence read again after a word it names came into being: the
※ second pass reads 犬に花 as one word, the first as 犬に and 花を (and
※ the argument too many is passed over).
エラーを無視。
2回(
  「[{回数}]」を言う。
  犬に花を言う。
  「夜」を「犬に花」に代入。
)
※ A label's sentences read again in a new local scope on every call.
2回(試す。)
※ The same sentence read outside, inside and again outside a scope holding a
※ local 猫に鳥 (a label sees its caller's locals).
見る。
局所で見る。
見る。
おわり。
*試す
  猫をローカル変数。猫=回数*10。
  猫に1を足す。猫を言う。
  戻る。
*見る
  猫に鳥を言う。
  戻る。
*局所で見る
  「猫に鳥」をローカル変数。
  「昼」を「猫に鳥」に代入。
  見る。
  戻る。
