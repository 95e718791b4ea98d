※ A Basic macro of an opened book runs by its name, after the security
※ policy has asked (answered はい); a macro that does not exist fails with
※ the family's message.  The program ends by that error, without
※ エクセル終了: the office must end with it.
エクセル起動。
「macro.ods」をエクセル開く。
「Fill」をエクセルマクロ実行。
(0,0)をAにエクセル得る。
Aを言う。
「Nope」をエクセルマクロ実行。
