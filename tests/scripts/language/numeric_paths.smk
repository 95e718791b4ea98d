※ Expressions of numbers alone are worked out on numbers; whatever a number
※ cannot stand for must still come out as the text reader gives it.
※ A variable holding digits as text compares as text on the right.
T=「7」。
N=7。
R=N>10。Rを言う。
R=T>10。Rを言う。
R=N>「10」。Rを言う。
R=(T)>10。Rを言う。
R=(T+0)>10。Rを言う。
R=10>T。Rを言う。
R=10>(T)。Rを言う。
※ A fraction a group gives is written with fifteen digits and read back.
R=(1/3)*3。Rを言う。
R=1/3*3。Rを言う。
R=(2^0.5)*(2^0.5)。Rを言う。
※ Zero keeps no sign once a group writes it; beyond 10^15 the digits change.
Z=0。
R=(Z*-1)+0。Rを言う。
R=(Z*-1)。Rを言う。
R=(999999999999999+1)+1。Rを言う。
R=(1000000000000000*10)%7。Rを言う。
※ A variable that turns from a number into a text inside the loop.
V=1。S=0。
5回(S=S+V*2。もし、回数=3ならば、V=「3個」。)
Sを言う。
※ A remainder by a fraction below one is a division by zero.
X=7%0.5。
「届かない」を言う。
