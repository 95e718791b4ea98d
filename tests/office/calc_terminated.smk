※ The runtime is asked to stop (SIGTERM) while its office holds a
※ document: it ends the office on its way out.
エクセル起動。
「起動しました」と言う。
100秒待つ。
