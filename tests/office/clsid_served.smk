※ The classes the office families serve answer 1, by name (any letter case,
※ with or without a version, with or without braces) or by class
※ identifier; every other class answers 0.
「Excel.Application」のCLSID存在するか。
それを言う。
「excel.application.12」のCLSID存在するか。
それを言う。
『{Word.Application}』のCLSID存在するか。
それを言う。
「00024500-0000-0000-C000-000000000046」のCLSID存在するか。
それを言う。
『{000209ff-0000-0000-c000-000000000046}』のCLSID存在するか。
それを言う。
「Excel.Sheet」のCLSID存在するか。
それを言う。
「Excel.Application.x」のCLSID存在するか。
それを言う。
『{00000000-0000-0000-0000-000000000000}』のCLSID存在するか。
それを言う。
「」のCLSID存在するか。
それを言う。
