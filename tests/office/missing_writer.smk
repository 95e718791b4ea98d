※ The word processor's start names the missing office in its own family's
※ message.
ワード起動。
