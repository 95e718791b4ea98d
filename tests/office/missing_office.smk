※ Without an office no class is served, and a start command fails with its
※ family's message naming what is missing.
「Excel.Application」のCLSID存在するか。
それを言う。
『{Word.Application}』のCLSID存在するか。
それを言う。
エクセル起動。
