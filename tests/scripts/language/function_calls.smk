' Function calls: argument lists read apart, locals, arguments and それ around a call.
' Two sentences whose argument lists stand at the same place in turn: each
' call takes its own arguments.
A=和(1,2)。Aを言う。
A=和(30,4)。Aを言う。
A=和( 5 , 6 )。Aを言う。
エラーを無視。
3回(「A=和({回数},{回数*2})。Aを言う。」をそらもくする。)
3回(「A=和({回数}{回数})。Aを言う。」をそらもくする。)
' Commas, quotes and parentheses inside arguments; calls inside arguments.
A=連(「a,b」,「(c)」)。Aを言う。
A=連(『x,y』,「z」&「w」)。Aを言う。
A=連(連(1,2),連(3,4))。Aを言う。
A=連(「」,)。Aを言う。
A=連()。Aを言う。
A=連(「1,2」)。Aを言う。
A=連(`3)`)。Aを言う。
N=10。A=連(N*2, N+1)。Aを言う。
A=連((N), (「x」&N))。Aを言う。
A=倍(倍(倍(1)))。Aを言う。
' Numbers an argument is written as, or computes to.
B=「-0」。
A=数(-3)&数(007)&数(1.50)&数($10)&数(2-5)&数(「12」)&数(1E3)&数(B)。Aを言う。
' それ is kept around a call; a local hides the global of its name only
' while its call runs, and the callee sees its caller's locals.
X=「外」。それ=「前」。A=隠す(1)。それを言う。Aを言う。Xを言う。
それ=「s」。倍(5)。それを言う。倍(6)を言う。
G=「大域」。A=一度局所(1)。A=一度局所(0)。Gを言う。
A=外側(1)。Aを言う。
' A local declared again in the next call starts empty.
A=空から(1)。A=空から(2)。
A=二名(1)。Aを言う。A=二名(2)。Aを言う。
' A label's parameters changed while the program runs.
A=取得(1,2)。Aを言う。「取得」を「?の」で関数定義。A=取得(1,2)。Aを言う。
' Fewer arguments than the label takes.
A=三つ(1,2,3)。Aを言う。A=三つ(7)。Aを言う。
' An argument's names are found anew when what they name changes: a global
' that changes, and a local of the same name in some calls only.
K=1。
2回(A=倍(K+1)。Aを言う。K=10。)
A=Kで倍(1)。Aを言う。A=Kで倍(0)。Aを言う。A=Kで倍(1)。Aを言う。
' The position of 引数得る as a variable, a fraction, a literal, zero and a group.
A=位置(7,8,9)。Aを言う。
おわり。

*和(?と,?を)
Pをローカル変数。Qをローカル変数。Pに1番目の引数得る。Qに2番目の引数得る。
それ=P&「+」&Q。
戻る。

*連(?と,?を)
引数取得。それを言う。それ=「[」&それ&「]」。
戻る。

*倍(?の)
Nをローカル変数。Nに1番目の引数得る。それ=N*2。
戻る。

*数(?の)
Vをローカル変数。Vに1番目の引数得る。それ=V&「:」&(V+1)&「 」。
戻る。

*隠す(?の)
Xをローカル変数。X=「内」。Xに1番目の引数得る。Xを言う。それ=X&「!」。
戻る。

*一度局所(?の)
Nをローカル変数。Nに1番目の引数得る。
もし、N=1ならば(Gをローカル変数。G=「局所」。)
Gを言う。
戻る。

*外側(?の)
Mをローカル変数。M=「外側の局所」。
それ=内側(1)。
戻る。

*内側(?の)
それ=M。
戻る。

*空から(?の)
Nをローカル変数。「[{N}]」を言う。N=「x」。
戻る。

*二名(?の)
「K\nL」をローカル変数。Kに1番目の引数得る。L=K*3。それ=K&L。
戻る。

*取得(?と,?を)
引数取得。
戻る。

*三つ(?と,?を,?に)
甲=0。乙=0。丙=0。甲に1番目の引数得る。乙に2番目の引数得る。丙に3番目の引数得る。
それ=甲&「/」&乙&「/」&丙。
戻る。

*Kで倍(?の)
Nをローカル変数。Nに1番目の引数得る。
もし、N=1ならば(Kをローカル変数。K=100。)
それ=倍(K+1)。
戻る。

*位置(?と,?と,?を)
Iをローカル変数。I=2。
Xをローカル変数。XにI番目の引数得る。
Yをローカル変数。Yに2.5番目の引数得る。
Zをローカル変数。Zに「3」番目の引数得る。
Wをローカル変数。Wに0番目の引数得る。
Vをローカル変数。Vに(I+1)番目の引数得る。
それ=X&Y&Z&「[」&W&「]」&V。
戻る。
