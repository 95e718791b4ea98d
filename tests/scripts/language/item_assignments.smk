※ Entries of a dictionary assigned again and again from the same sentence,
※ while what the sentence's names stand for changes.
語群=「山,川,山,海,山,川,山,海」。
語群を「,」で区切る。
一覧=それ。
別の、「山」は、100。
一覧を反復(
  語=それ。
  数の、語は、数の語+1。
  別の、語は、別の語+数の語。
  もし、回数=5ならば、語=回数。
)
「{数の山},{数の川},{数の海},{数の5},{別の山},{別の海}」を言う。
※ A key that holds a whole number, and an owner that stops being a dictionary.
表=「」。
6回(
  鍵=回数%3。
  表の、鍵は、表の鍵+回数。
  もし、回数=4ならば、表=「0=1」。
)
表を言う。
※ A value joined to a text, and an entry that first holds a text.
記の、「a」は、「x」。
4回(
  語=「a」。
  記の、語は、記の語&回数。
)
記のaを言う。
※ A value that runs code changing the entry it reads, and a word named as
※ the entry is.
辞の、「k」は、1。
3回(
  語=「k」。
  辞の、語は、辞の語+増やす()。
)
辞のkを言う。
辞2の語=「100」。
辞2の、「x」は、1。
3回(語=「x」。辞2の、語は、辞2の語+1。)
辞2のxを言う。
おわり。

*増やす
  辞の、「k」は、辞のk+10。
  それ=1。
  戻る。
