// The syntax-colouring editor's settings dialog in the terminal: the rows are shown, the answers change the editor.
「T」をTエディタとして作成。
Tの背景色は255。
TのTエディタ設定。
「{Tの背景色}」と言う。
