※ Without the interpreter the office helper runs on, no class is served
※ and the start command names the missing interpreter.
「Word.Application」のCLSID存在するか。
それを言う。
ワード起動。
