' Dictionaries: item assignment, item reading, walking the keys, text dictionaries.
辞書の、色は、赤。
辞書の、形は、丸。
辞書の色を言う。
辞書の「形」を言う。
「[{辞書の味}]」と言う。
辞書を反復(
  「{回数}:{それ}」と言う。
)
V=「a=1\nB=2」。
Vのbを言う。
Vの、Aは、5。
Vを言う。
