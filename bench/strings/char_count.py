# Count the characters of a 4 MB Shift-JIS text.
whole = ("あいうえおかきくけこ漢字ソ表abcdefghijklm," * 100000).encode("cp932")
print(len(whole.decode("cp932")))
