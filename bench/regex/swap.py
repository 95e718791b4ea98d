# Swap the groups of 100,000 regular-expression matches in a 4 MB text.
import re

whole = "abc123=表ソ456,あいうえおかきくけこ漢字\r\n" * 100000
result = re.sub(r"([a-z]+)(\d+)=", r"\2\1=", whole)
print(len(result.encode("cp932")))
