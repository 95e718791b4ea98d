※ Counting in a dictionary: entries that hold whole numbers are read back
※ as numbers, as texts and through every form of naming an item.
語群=「山,川,山,海,山,川」。
語群を「,」で区切る。
一覧=それ。
一覧を反復(
  語=それ。
  数の、語は、数の語+1。
)
「{数の山},{数の川},{数の海}」を言う。
数の山を言う。
合計=数の山+数の川+数の海。
合計を言う。
結合=数の山&数の川。
結合を言う。
※ An entry that does not exist reads as an empty text.
空=数の空&「|」。
空を言う。
※ An entry changed to a text, a fraction, a number too large to be written
※ as digits, and back to a whole number.
数の、「山」は、「たくさん」。
数の山を言う。
数の、「川」は、数の川/4。
数の川を言う。
数の、「海」は、10^15。
数の海を言う。
数の、「海」は、数の海-10^15+7。
数の海を言う。
※ A key held in a variable whose name ends in の reads as an item.
鍵=「山」。
数の鍵を言う。
※ A dictionary entry used in a condition and counted in a loop.
もし、数の海=7ならば「七」と言う。
3回(数の、「回」は、回数*2。)
数の回を言う。
数のハッシュキー列挙。
それを言う。
