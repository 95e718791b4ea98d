' Particles bind arguments whatever their order; an omitted first argument is それ.
「ab」の文字数を言う。
A=「xyz」。Aの文字数を言う。
文字数(「日本語」)。それを言う。
「元」を「置換後」に置換。
「北」と言って、「南」と言う。
それ=「それの値」。言う。
回数2=1。回数2に1を足す。回数2を言う。
5に3を足す。それを言う。
「ab」に「c」を足す。それを言う。
「行」と、
言う。
