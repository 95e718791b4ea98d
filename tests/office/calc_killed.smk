※ The runtime is killed outright while its office holds a document: the
※ office must not outlive it.
エクセル起動。
「起動しました」と言う。
100秒待つ。
