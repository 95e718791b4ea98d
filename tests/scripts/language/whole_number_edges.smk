※ Whole numbers at the edges of 64 bits, in loops so that each sentence is
※ read again with what it found remembered.
A=999999999999999。B=-999999999999999。C=3037000499。D=3037000500。
2回(
  R=A*A。Rを言う。
  R=A*B。Rを言う。
  R=C*C。Rを言う。
  R=D*D。Rを言う。
  R=D*D*D。Rを言う。
  R=A+A+A。Rを言う。
  R=(A+1)*1。Rを言う。
  R=(A*10)%7。Rを言う。
  R=B%7。Rを言う。
  R=A%-1。Rを言う。
  R=A*A-A*A。Rを言う。
  R=B*-1。Rを言う。
  R=0*B。Rを言う。
  R=(A<B)+(A>B)*10+(A=A)*100+(A<>B)*1000+(A>=B)*10000+(A<=B)*100000。Rを言う。
  R=(A&&B)+(A||B)*10+(0||0)*100。Rを言う。
  R=(回数==1)+(回数!=1)*10。Rを言う。
  R=7%0。Rを言う。
)
※ A remainder of a number past 64 bits is an error.
R=(A*A)%7。
「届かない」を言う。
