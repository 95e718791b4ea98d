※ An error inside a sentence read in one step names the sentence's line.
B=24。
5回(Bを(4-回数)で割る。Bを言う。)
「届かない」と言う。
