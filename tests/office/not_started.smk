※ A spreadsheet command before エクセル起動 fails with the family's message.
(0,0)をAにエクセル得る。
