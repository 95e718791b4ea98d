// Date and number commands: dates, times, rounding, mathematics, random numbers and 32-bit integer operations.
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <chrono>
#include <limits>
#include <stdexcept>

#include "base/sjis_literal.hpp"
#include "core/exec/command_def.hpp"
#include "core/exec/handler_api.hpp"
#include "core/exec/messages.hpp"
#include "core/words/half_width.hpp"
#include "core/words/word_table.hpp"
#include "lib/data/calendar.hpp"
#include "lib/data/random_numbers.hpp"

namespace sora {

namespace {

constexpr long double kPi = 3.141592653589793238462643383279502884L;

// Errors the platform would report in its own words: the dispatcher wraps
// them into the line that names the command.
[[noreturn]] void Fail(std::string_view message) { throw std::runtime_error(std::string(message)); }

// Runs a computation and turns the floating-point exceptions it raised (or a
// result that is not a finite number) into the matching error.
template <typename Compute>
long double Checked(Compute compute) {
  std::feclearexcept(FE_ALL_EXCEPT);
  const long double result = compute();
  const int raised = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
  if ((raised & FE_INVALID) || std::isnan(result)) Fail(msg::kFloatInvalid);
  if (raised & FE_DIVBYZERO) Fail(msg::kFloatDivisionByZero);
  if ((raised & FE_OVERFLOW) || std::isinf(result)) Fail(msg::kFloatOverflow);
  return result;
}

// ---- Dates and times --------------------------------------------------

DateTime CurrentDateTime() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const auto millisecond =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  const long second_of_day = (local.tm_hour * 60L + local.tm_min) * 60 + local.tm_sec;
  return DaysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
         (second_of_day * 1000.0L + static_cast<long double>(millisecond)) / 86'400'000;
}

// A date-time argument for the time and date offsets: an unreadable text
// fails as the platform's conversion does.
DateTime ConvertOrFail(std::string_view text) {
  const std::string_view trimmed = TrimControl(text);
  const auto value = TextToDateTime(trimmed);
  if (!value) Fail(Format(msg::kNotDateTimeText, trimmed));
  return *value;
}

void cmd_now(TfrmSora& form) { SetTextResult(form, FormatTime(CurrentDateTime())); }
void cmd_today(TfrmSora& form) { SetTextResult(form, FormatDate(CurrentDateTime())); }

// 曜日 gives the weekday as one character, 曜日を数値で得る as 1 (Sunday) to 7.
template <bool AsNumber>
void cmd_weekday(TfrmSora& form) {
  const std::string text = PopArg(form);
  const auto value = TextToDateTime(text);
  if (!value) RaiseScriptError(form.Base(), msg::kWeekdayArgument, text);
  const int day = DayOfWeek(*value);
  if constexpr (AsNumber) {
    SetNumberResult(form, day);
  } else {
    static constexpr std::string_view kNames = "日月火水木金土"_sj;
    SetTextResult(form, std::string(kNames.substr(static_cast<std::size_t>(day - 1) * 2, 2)));
  }
}

// 時間加算 and 日付加算: the base, then the offset.  時間加算 changes only the
// value of それ; its type tag stays as it was.
template <bool AddsDate>
void cmd_add_offset(TfrmSora& form) {
  const std::string offset = PopArg(form);
  const DateTime base = ConvertOrFail(PopArg(form));
  DateTime result = 0;
  try {
    result = AddsDate ? AddDate(TrimControl(offset), base) : AddTime(TrimControl(offset), base);
  } catch (const std::out_of_range&) {
    Fail(msg::kIntegerOverflow);
  }
  if constexpr (AddsDate) {
    SetTextResult(form, FormatDate(result));
  } else if (THashNode* word = form.Base().ResultWord) {
    word->SetValue(FormatTime(result));
  }
}

// 日数差 gives whole days truncated toward zero, 秒差 seconds rounded to
// the nearest (ties to even).
template <bool InSeconds>
void cmd_difference(TfrmSora& form) {
  const auto second = TextToDateTime(PopArg(form));
  const auto first = TextToDateTime(PopArg(form));
  if (!first || !second) RaiseScriptError(form.Base(), msg::kInvalidDateTime);
  const long double days = *first - *second;
  SetNumberResult(form, InSeconds ? std::nearbyint(days * 86400) : std::trunc(days));
}

void cmd_to_wareki(TfrmSora& form) {
  const auto value = TextToDateTime(PopArg(form));
  if (!value)
    RaiseScriptError(form.Base(), Format(msg::kArgumentError, RunningCommandName(form)) +
                                      std::string(msg::kNotConvertibleToDate));
  SetTextResult(form, ToWareki(*value));
}

// Milliseconds since the system started, counted in 64 bits so that the
// value never wraps round.
void cmd_system_time(TfrmSora& form) {
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  const std::uint64_t milliseconds =
      static_cast<std::uint64_t>(now.tv_sec) * 1000 + static_cast<std::uint64_t>(now.tv_nsec) / 1'000'000;
  SetNumberResult(form, static_cast<long double>(milliseconds));
}

// ---- Rounding and integers ----------------------------------------------

using UnaryFunction = long double (*)(long double);
using BinaryFunction = long double (*)(long double, long double);

// 整数, INT, TRUNC (toward zero) and ROUND (ties to even) give a 64-bit
// integer; a number beyond that range cannot be one.
template <UnaryFunction Round>
void cmd_to_integer(TfrmSora& form) {
  const long double rounded = Round(PopNumber(form));
  if (!(std::fabs(rounded) < 0x1p63L)) Fail(msg::kFloatInvalid);
  SetNumberResult(form, static_cast<long double>(static_cast<std::int64_t>(rounded)));
}

// CEIL and FLOOR give a 32-bit integer.
template <UnaryFunction Round>
void cmd_to_int32(TfrmSora& form) {
  const long double rounded = Round(PopNumber(form));
  if (!(rounded >= std::numeric_limits<std::int32_t>::min() && rounded <= std::numeric_limits<std::int32_t>::max()))
    Fail(msg::kIntegerOverflow);
  SetNumberResult(form, rounded);
}

// FRAC works on the text: "0" and everything from the first ".", so the sign
// is lost.  A "." byte is never the second byte of a double-byte character,
// so a plain search is safe.
void cmd_frac(TfrmSora& form) {
  const std::string text = TConvToHalf::ToHalfText(PopArg(form));
  const std::size_t dot = text.find('.');
  form.SetResult(dot == std::string::npos ? std::string() : "0" + text.substr(dot), "e");
}

// 切り捨て and 四捨五入 to n decimal places; a negative n rounds to tens,
// hundreds and so on (dividing there keeps 1230 exact).
template <UnaryFunction Round>
void cmd_round_to_digits(TfrmSora& form) {
  const long double digits = std::trunc(PopNumber(form));
  const long double value = PopNumber(form);
  SetNumberResult(form, Checked([&] {
                    const long double scale = std::pow(10.0L, std::fabs(digits));
                    return digits >= 0 ? Round(value * scale) / scale : Round(value / scale) * scale;
                  }));
}

// ---- Mathematics -----------------------------------------------------------

long double ArcTan(long double x) { return std::atan2(x, 1.0L); }
// LOG takes the base first and the number second.
long double LogBase(long double base, long double x) { return std::log(x) / std::log(base); }

template <UnaryFunction Function>
void cmd_unary(TfrmSora& form) {
  const long double x = PopNumber(form);
  SetNumberResult(form, Checked([&] { return Function(x); }));
}

template <BinaryFunction Function>
void cmd_binary(TfrmSora& form) {
  const long double second = PopNumber(form);
  const long double first = PopNumber(form);
  SetNumberResult(form, Checked([&] { return Function(first, second); }));
}

// Angle conversions: x * numerator / denominator, one unit pair each.
enum class AngleUnits { CycleToRadian, DegreeToRadian, GradToRadian, RadianToCycle, RadianToDegree, RadianToGrad };

template <AngleUnits kUnits>
void cmd_scale(TfrmSora& form) {
  constexpr long double kFactors[][2] = {{2 * kPi, 1.0L},  {kPi, 180.0L}, {kPi, 200.0L},
                                          {1.0L, 2 * kPi},  {180.0L, kPi}, {200.0L, kPi}};
  const auto& factor = kFactors[static_cast<int>(kUnits)];
  const long double x = PopNumber(form);
  SetNumberResult(form, Checked([&] { return x * factor[0] / factor[1]; }));
}

// ---- Random numbers ------------------------------------------------------

// The range of 乱数: a decimal integer, or "$" and up to eight hexadecimal
// digits.  Anything else, and a decimal beyond 32 bits, counts as 100.
long RandomRange(std::string_view text) {
  constexpr long kDefaultRange = 100;
  const std::string folded = FoldFullWidthAscii(text);
  const std::string_view number = TrimControl(folded);
  auto all_of = [](std::string_view digits, std::string_view allowed) {
    return !digits.empty() && digits.find_first_not_of(allowed) == std::string_view::npos;
  };
  if (number.starts_with('$'))
    return number.size() <= 9 && all_of(number.substr(1), "0123456789ABCDEFabcdef")
               ? static_cast<long>(StrToValue(number))
               : kDefaultRange;
  const std::string_view digits = number.substr(number.starts_with('-') || number.starts_with('+') ? 1 : 0);
  if (!all_of(digits, "0123456789") || digits.size() > 10) return kDefaultRange;
  const long double value = StrToValue(number);
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
    return kDefaultRange;
  return static_cast<long>(value);
}

// A range of 0 or below has no integer under it: the draw gives 0.
void cmd_random(TfrmSora& form) {
  const long range = RandomRange(PopArg(form));
  const std::uint32_t draw = RandomBelow(range > 0 ? static_cast<std::uint32_t>(range) : 0);
  SetNumberResult(form, draw);
}

void cmd_random_fraction(TfrmSora& form) { SetNumberResult(form, RandomFraction()); }

// -1 seeds from the clock; any other value, taken modulo 2^32, becomes the
// seed.
void cmd_randomize(TfrmSora& form) {
  const long double value = std::trunc(PopNumber(form));
  if (value == -1) {
    SeedRandomFromClock();
  } else {
    const long double wrapped = std::isfinite(value) ? std::fmod(value, 4294967296.0L) : 0;
    SetRandomSeed(static_cast<std::uint32_t>(static_cast<std::int64_t>(wrapped)));
  }
}

// ---- 32-bit integer operations ---------------------------------------------

std::int32_t PopInt32(TfrmSora& form) {
  const long double value = std::trunc(PopNumber(form));
  if (!(value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max()))
    Fail(msg::kIntegerOverflow);
  return static_cast<std::int32_t>(value);
}

using Int32Operation = std::int64_t (*)(std::int32_t, std::int32_t);

std::int64_t BitAnd(std::int32_t a, std::int32_t b) { return a & b; }
std::int64_t BitOr(std::int32_t a, std::int32_t b) { return a | b; }
std::int64_t BitXor(std::int32_t a, std::int32_t b) { return a ^ b; }
// The remainder takes the sign of the dividend; the one overflowing
// quotient (the smallest value divided by -1) leaves no remainder.
std::int64_t Remainder(std::int32_t a, std::int32_t b) {
  if (b == 0) Fail(msg::kDivisionByZero);
  return b == -1 ? 0 : a % b;
}
// SHR shifts the unsigned bit pattern; SHL keeps a signed 32-bit result.
std::int64_t ShiftRight(std::int32_t value, std::int32_t bits) {
  return static_cast<std::uint32_t>(value) >> (bits & 31);
}
std::int64_t ShiftLeft(std::int32_t value, std::int32_t bits) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) << (bits & 31));
}

template <Int32Operation Operation>
void cmd_int32_binary(TfrmSora& form) {
  const std::int32_t second = PopInt32(form);
  const std::int32_t first = PopInt32(form);
  SetNumberResult(form, static_cast<long double>(Operation(first, second)));
}

void cmd_not(TfrmSora& form) { SetNumberResult(form, PopInt32(form) == 0 ? 1 : 0); }

// At least two upper-case digits; a negative value shows its 32-bit two's
// complement.  The result is text: tagged as a number, "0A" would be read
// back as 0 wherever the value takes part in an expression.
void cmd_hex(TfrmSora& form) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02X", static_cast<unsigned>(static_cast<std::uint32_t>(PopInt32(form))));
  form.SetResult(buffer, "s");
}

const CommandDef kRows[] = {
    {"今"_sj, ""_sj, CmdId::Now, cmd_now},
    {"今日"_sj, ""_sj, CmdId::Today, cmd_today},
    {"曜日"_sj, "?の"_sj, CmdId::Weekday, cmd_weekday<false>},
    {"曜日を数値で得る"_sj, "?の"_sj, CmdId::WeekdayNumber, cmd_weekday<true>},
    {"日付加算"_sj, "?に,?を"_sj, CmdId::AddDate, cmd_add_offset<true>},
    {"時間加算"_sj, "?に,?を"_sj, CmdId::AddTime, cmd_add_offset<false>},
    {"日数差"_sj, "?と,?の"_sj, CmdId::DaysBetween, cmd_difference<false>},
    {"秒差"_sj, "?と,?の"_sj, CmdId::SecondsBetween, cmd_difference<true>},
    {"システム時間"_sj, ""_sj, CmdId::SystemTime, cmd_system_time},
    {"和暦に変換"_sj, "?を"_sj, CmdId::ToJapaneseEra, cmd_to_wareki},
    {"MOD"_sj, "?と,?の"_sj, CmdId::Mod, cmd_int32_binary<Remainder>},
    {"余り"_sj, "?と,?の"_sj, CmdId::Mod, cmd_int32_binary<Remainder>},
    {"AND"_sj, "?と,?の"_sj, CmdId::BitAnd, cmd_int32_binary<BitAnd>},
    {"OR"_sj, "?と,?の"_sj, CmdId::BitOr, cmd_int32_binary<BitOr>},
    {"XOR"_sj, "?と,?の"_sj, CmdId::BitXor, cmd_int32_binary<BitXor>},
    {"NOT"_sj, "?の"_sj, CmdId::BitNot, cmd_not},
    {"SHR"_sj, "?を,?ビット"_sj, CmdId::ShiftRight, cmd_int32_binary<ShiftRight>},
    {"右シフト"_sj, "?を,?ビット"_sj, CmdId::ShiftRight, cmd_int32_binary<ShiftRight>},
    {"SHL"_sj, "?を,?ビット"_sj, CmdId::ShiftLeft, cmd_int32_binary<ShiftLeft>},
    {"左シフト"_sj, "?を,?ビット"_sj, CmdId::ShiftLeft, cmd_int32_binary<ShiftLeft>},
    {"乱数"_sj, "?の"_sj, CmdId::Random, cmd_random},
    {"RND"_sj, ""_sj, CmdId::RandomFraction, cmd_random_fraction},
    {"乱数初期化"_sj, "?で"_sj, CmdId::Randomize, cmd_randomize},
    {"整数"_sj, "?"_sj, CmdId::Integer, cmd_to_integer<truncl>},
    {"切り捨て"_sj, "?を,?位で"_sj, CmdId::RoundDown, cmd_round_to_digits<truncl>},
    {"四捨五入"_sj, "?を,?位で"_sj, CmdId::RoundHalfUp, cmd_round_to_digits<nearbyintl>},
    {"ABS"_sj, "?"_sj, CmdId::Abs, cmd_unary<fabsl>},
    {"CEIL"_sj, "?"_sj, CmdId::Ceil, cmd_to_int32<ceill>},
    {"EXP"_sj, "?"_sj, CmdId::Exp, cmd_unary<expl>},
    {"FLOOR"_sj, "?"_sj, CmdId::Floor, cmd_to_int32<floorl>},
    {"FRAC"_sj, "?"_sj, CmdId::Frac, cmd_frac},
    {"INT"_sj, "?"_sj, CmdId::Int, cmd_to_integer<truncl>},
    {"LN"_sj, "?"_sj, CmdId::Ln, cmd_unary<logl>},
    {"LOG"_sj, "?,?"_sj, CmdId::LogBase, cmd_binary<LogBase>},
    {"LOG2"_sj, "?"_sj, CmdId::Log2, cmd_unary<log2l>},
    {"LOG10"_sj, "?"_sj, CmdId::Log10, cmd_unary<log10l>},
    {"POWER"_sj, "?,?"_sj, CmdId::Power, cmd_binary<powl>},
    {"ROUND"_sj, "?"_sj, CmdId::Round, cmd_to_integer<nearbyintl>},
    {"SQRT"_sj, "?"_sj, CmdId::Sqrt, cmd_unary<sqrtl>},
    {"TRUNC"_sj, "?"_sj, CmdId::Trunc, cmd_to_integer<truncl>},
    {"HEX"_sj, "?"_sj, CmdId::Hex, cmd_hex},
    {"サイン"_sj, "?"_sj, CmdId::Sin, cmd_unary<sinl>},
    {"SIN"_sj, "?"_sj, CmdId::Sin, cmd_unary<sinl>},
    {"コサイン"_sj, "?"_sj, CmdId::Cos, cmd_unary<cosl>},
    {"COS"_sj, "?"_sj, CmdId::Cos, cmd_unary<cosl>},
    {"タンジェント"_sj, "?"_sj, CmdId::Tan, cmd_unary<tanl>},
    {"TAN"_sj, "?"_sj, CmdId::Tan, cmd_unary<tanl>},
    {"ARCSIN"_sj, "?"_sj, CmdId::ArcSin, cmd_unary<asinl>},
    {"ARCCOS"_sj, "?"_sj, CmdId::ArcCos, cmd_unary<acosl>},
    {"ARCTAN"_sj, "?"_sj, CmdId::ArcTan, cmd_unary<ArcTan>},
    {"HYPOT"_sj, "?,?"_sj, CmdId::Hypot, cmd_binary<hypotl>},
    {"サイクルからラジアン"_sj, "?を"_sj, CmdId::CycleToRadian, cmd_scale<AngleUnits::CycleToRadian>},
    {"度からラジアン"_sj, "?を"_sj, CmdId::DegreeToRadian, cmd_scale<AngleUnits::DegreeToRadian>},
    {"グラードからラジアン"_sj, "?を"_sj, CmdId::GradToRadian, cmd_scale<AngleUnits::GradToRadian>},
    {"ラジアンからサイクル"_sj, "?を"_sj, CmdId::RadianToCycle, cmd_scale<AngleUnits::RadianToCycle>},
    {"ラジアンから度"_sj, "?を"_sj, CmdId::RadianToDegree, cmd_scale<AngleUnits::RadianToDegree>},
    {"ラジアンからグラード"_sj, "?を"_sj, CmdId::RadianToGrad, cmd_scale<AngleUnits::RadianToGrad>},
};

}  // namespace

extern const CommandFamily kDateNumberFamily;
const CommandFamily kDateNumberFamily{"日時と数値"_sj, kRows};

}  // namespace sora
