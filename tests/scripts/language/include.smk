「include_lib.inc」を取り込む。
挨拶。
「戻った」と言う。
