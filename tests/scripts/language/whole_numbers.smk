※ A whole number a variable holds is kept as a number while arithmetic runs;
※ wherever the value is read as text it must read as the digits would.
A=0。
10回(A=A+回数。)
Aを言う。
「{A}円」を言う。
B=A&「個」。
Bを言う。
C=A+1&2。
Cを言う。
もし、A=「55」ならば「文字として等しい」と言う。
もし、A>「100」ならば「文字として大きい」と言う。違えば「文字として小さい」と言う。
Aの文字数を言う。
Aに「点」を足す。
Aを言う。
A=A+1。
Aを言う。
※ A value taken by another variable stays when the first one changes.
D=5*5。
E=D。
D=D+1。
「{D},{E}」を言う。
Eに1を足す。
「{D},{E}」を言う。
※ Negative zero, fractions, and numbers of more than fifteen digits.
F=-0*1。
Fを言う。
F=F-3。
Fを言う。
G=1/3。
G=G*3。
Gを言う。
H=10^15。
Hを言う。
H=H+1。
Hを言う。
I=999999999999999。
I=I+0。
Iを言う。
I=I+1。
Iを言う。
※ Leading zeros, commas and full-width digits are read from the text.
J=007。
J=J+1。
Jを言う。
K=「1,000」。
K=K+1。
Kを言う。
L=「１２」。
L=L+1。
Lを言う。
※ A number whose type changes, a number read as a table, a number cut as text.
M=12。
Mを文字列として扱う。
M=M&M。
Mを言う。
N=100。
N=N+N。
N#1=「x」。
Nを言う。
O=30。
O=O*2。
Oを「0」で区切る。それを言う。
※ The count of a counted loop and of an each loop, read after the loop.
5回(P=回数*回数。)
Pを言う。
「{回数}」を言う。
Q=「a,b,c」。
Qを反復(R=回数。)
R=R*10。
Rを言う。
S=回数&「回」。
Sを言う。
※ A number passed to a label, compared in a condition, and returned in それ.
T=倍(21)。
Tを言う。
もし、T=42ならば「等しい」と言う。
U=T&T。
Uを言う。
終わる。
*倍(?の)
Vをローカル変数。Vに1番目の引数得る。
それ=V*2。
戻る。
