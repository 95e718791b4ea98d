※ A value ending in the first byte of a double-byte character, quoted back
※ into its token, swallows the closing quote: the argument is read from its
※ text, which fails as it always has.
X=CHR(130)。
「{X}」を言う。
