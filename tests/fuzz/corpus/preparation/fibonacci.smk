' A recursive function label with a local variable.
Iを0から10まで繰り返す(
  「fib({I})={フィボ(I)}」と言う。
)
おわり。

*フィボ(?の)
Nをローカル変数。
Nに1番目の引数得る。
もし、N<2ならば(それ=N。戻る。)
それ=フィボ(N-1)+フィボ(N-2)。
戻る。
