// Registration table of the date and number commands: dates, times, bit operations and number functions.
#include "base/sjis_literal.hpp"
#include "core/exec/command_def.hpp"

namespace sora {

namespace {

// The handlers of this family are not built yet: every row has a null
// handler, so calling one of these commands raises the not-implemented error.
const CommandDef kRows[] = {
    {"今"_sj, ""_sj, CmdId::Now, nullptr},
    {"今日"_sj, ""_sj, CmdId::Today, nullptr},
    {"曜日"_sj, "?の"_sj, CmdId::Weekday, nullptr},
    {"曜日を数値で得る"_sj, "?の"_sj, CmdId::WeekdayNumber, nullptr},
    {"日付加算"_sj, "?に,?を"_sj, CmdId::AddDate, nullptr},
    {"時間加算"_sj, "?に,?を"_sj, CmdId::AddTime, nullptr},
    {"日数差"_sj, "?と,?の"_sj, CmdId::DaysBetween, nullptr},
    {"秒差"_sj, "?と,?の"_sj, CmdId::SecondsBetween, nullptr},
    {"システム時間"_sj, ""_sj, CmdId::SystemTime, nullptr},
    {"和暦に変換"_sj, "?を"_sj, CmdId::ToJapaneseEra, nullptr},
    {"MOD"_sj, "?と,?の"_sj, CmdId::Mod, nullptr},
    {"余り"_sj, "?と,?の"_sj, CmdId::Mod, nullptr},
    {"AND"_sj, "?と,?の"_sj, CmdId::BitAnd, nullptr},
    {"OR"_sj, "?と,?の"_sj, CmdId::BitOr, nullptr},
    {"XOR"_sj, "?と,?の"_sj, CmdId::BitXor, nullptr},
    {"NOT"_sj, "?の"_sj, CmdId::BitNot, nullptr},
    {"SHR"_sj, "?を,?ビット"_sj, CmdId::ShiftRight, nullptr},
    {"右シフト"_sj, "?を,?ビット"_sj, CmdId::ShiftRight, nullptr},
    {"SHL"_sj, "?を,?ビット"_sj, CmdId::ShiftLeft, nullptr},
    {"左シフト"_sj, "?を,?ビット"_sj, CmdId::ShiftLeft, nullptr},
    {"乱数"_sj, "?の"_sj, CmdId::Random, nullptr},
    {"RND"_sj, ""_sj, CmdId::RandomFraction, nullptr},
    {"乱数初期化"_sj, "?で"_sj, CmdId::Randomize, nullptr},
    {"整数"_sj, "?"_sj, CmdId::Integer, nullptr},
    {"切り捨て"_sj, "?を,?位で"_sj, CmdId::RoundDown, nullptr},
    {"四捨五入"_sj, "?を,?位で"_sj, CmdId::RoundHalfUp, nullptr},
    {"ABS"_sj, "?"_sj, CmdId::Abs, nullptr},
    {"CEIL"_sj, "?"_sj, CmdId::Ceil, nullptr},
    {"EXP"_sj, "?"_sj, CmdId::Exp, nullptr},
    {"FLOOR"_sj, "?"_sj, CmdId::Floor, nullptr},
    {"FRAC"_sj, "?"_sj, CmdId::Frac, nullptr},
    {"INT"_sj, "?"_sj, CmdId::Int, nullptr},
    {"LN"_sj, "?"_sj, CmdId::Ln, nullptr},
    {"LOG"_sj, "?,?"_sj, CmdId::LogBase, nullptr},
    {"LOG2"_sj, "?"_sj, CmdId::Log2, nullptr},
    {"LOG10"_sj, "?"_sj, CmdId::Log10, nullptr},
    {"POWER"_sj, "?,?"_sj, CmdId::Power, nullptr},
    {"ROUND"_sj, "?"_sj, CmdId::Round, nullptr},
    {"SQRT"_sj, "?"_sj, CmdId::Sqrt, nullptr},
    {"TRUNC"_sj, "?"_sj, CmdId::Trunc, nullptr},
    {"HEX"_sj, "?"_sj, CmdId::Hex, nullptr},
    {"サイン"_sj, "?"_sj, CmdId::Sin, nullptr},
    {"SIN"_sj, "?"_sj, CmdId::Sin, nullptr},
    {"コサイン"_sj, "?"_sj, CmdId::Cos, nullptr},
    {"COS"_sj, "?"_sj, CmdId::Cos, nullptr},
    {"タンジェント"_sj, "?"_sj, CmdId::Tan, nullptr},
    {"TAN"_sj, "?"_sj, CmdId::Tan, nullptr},
    {"ARCSIN"_sj, "?"_sj, CmdId::ArcSin, nullptr},
    {"ARCCOS"_sj, "?"_sj, CmdId::ArcCos, nullptr},
    {"ARCTAN"_sj, "?"_sj, CmdId::ArcTan, nullptr},
    {"HYPOT"_sj, "?,?"_sj, CmdId::Hypot, nullptr},
    {"サイクルからラジアン"_sj, "?を"_sj, CmdId::CycleToRadian, nullptr},
    {"度からラジアン"_sj, "?を"_sj, CmdId::DegreeToRadian, nullptr},
    {"グラードからラジアン"_sj, "?を"_sj, CmdId::GradToRadian, nullptr},
    {"ラジアンからサイクル"_sj, "?を"_sj, CmdId::RadianToCycle, nullptr},
    {"ラジアンから度"_sj, "?を"_sj, CmdId::RadianToDegree, nullptr},
    {"ラジアンからグラード"_sj, "?を"_sj, CmdId::RadianToGrad, nullptr},
};

}  // namespace

extern const CommandFamily kDateNumberFamily;
const CommandFamily kDateNumberFamily{"日時と数値"_sj, kRows};

}  // namespace sora
