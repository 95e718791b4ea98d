※ Literal and number arguments carry the value their token was read as.
※ Each case runs three times: the later times read the statement through the
※ memory of its tokens.
※ A number amount adds and a text amount appends, whatever the word holds.
X=「4」。
3回(Xに3を足す。Xを言う。)
Y=「4」。
3回(Yに「3」を足す。Yを言う。)
Z=「a」。
3回(Zに2を足す。Zを言う。)
※ Numbers read as written: hexadecimal, a sign, a fraction, leading zeros.
3回($1Fを言う。-5を言う。1.50を言う。007を言う。)
※ A computed number or text stands in the token as its result.
3回(1+2を言う。「a」&「b」を言う。)
※ A literal whose braces evaluate something is read anew each time, and a
※ back quote in a value survives being quoted back.
3回(「[{回数}]」を言う。「a`b」を言う。)
※ Arguments out of the template's order move with their values.
V=「a」。
3回(「b」をVに足す。Vを言う。)
※ An omitted first argument is それ, the others keep their values.
3回(それ=「s」。「t」を足す。それを言う。)
※ 名義変更 (naming 足す by its stem) takes its new particles from the literal
※ as written, and the statement with the new name binds by them.
「足」を「?へ,?を,加える」に名義変更。
W=「w」。
3回(Wへ「v」を加える。Wを言う。「u」をWへ加える。Wを言う。)
