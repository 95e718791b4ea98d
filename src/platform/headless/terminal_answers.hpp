// Reading the answers typed at the terminal: yes/no, list numbers, colours, fonts, printer settings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/platform.hpp"

namespace sora {

// Removes control characters and spaces at both ends (Shift-JIS safe: lead
// bytes are never that small).
std::string_view TrimAnswer(std::string_view answer);

// はい/いいえ/キャンセル, y/n/c (either case) or 1/0/2; the cancel forms only
// when the question has a cancel button.
std::optional<YesNoAnswer> ParseYesNo(std::string_view answer, bool with_cancel);

// A number from 1 to count, written in ASCII digits: the 0-based index.
std::optional<std::size_t> ParseItemNumber(std::string_view answer, std::size_t count);

// A decimal colour value (red + green * 256 + blue * 65536) or "#RRGGBB".
std::optional<std::uint32_t> ParseColorAnswer(std::string_view answer);

// "face|style words|size" with "|" or "｜": the style part holds any of
// 太字, 傾斜 and 下線 run together; either part may be left out.
std::optional<FontChoice> ParseFontAnswer(std::string_view answer);

// The printer set-up's "paper|orientation|copies" with "|" or "｜": the
// pieces in any order, each one optional; a paper by its label or its print
// service name (ASCII letters in either case), 縦 or 横, a number of copies
// from 1 to kMaxCopies.  What is left out stays as in settings.  nullopt
// when a piece is none of these.
std::optional<PrintSettings> ParsePrinterAnswer(std::string_view answer, std::span<const Paper> papers,
                                                const PrintSettings& settings);

// The settings written the way ParsePrinterAnswer reads them: "A4|縦|1"
// (Shift-JIS).
std::string DescribePrintSettings(const PrintSettings& settings, std::span<const Paper> papers);

}  // namespace sora
