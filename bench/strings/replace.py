# Replace 100,000 matches in a 4 MB text.
whole = "あいうえおかきくけこ漢字ソ表abcdefghijklm," * 100000
result = whole.replace(",", "、")
print(len(result.encode("cp932")))
