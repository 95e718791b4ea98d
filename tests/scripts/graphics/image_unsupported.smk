// A format no decoder reads is refused with the unsupported-format error.
「x.xyz」を画像表示。
