// Date-time values: reading and writing date texts, calendar offsets, weekdays and the Japanese era.
#include "lib/data/calendar.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <stdexcept>

#include "base/sjis_literal.hpp"
#include "core/words/value.hpp"
#include "core/words/word_table.hpp"

namespace sora {
namespace {

// Milliseconds in one day, 24 * 60 * 60 * 1000; Split and Join use it to turn the fraction of a
// day into whole milliseconds and back.
constexpr std::int64_t kMillisecondsPerDay = 86'400'000;
// Days from 1899-12-30 to 1970-01-01, the epoch of the civil-date formulas.
constexpr long kUnixEpochDay = 25'569;
// The year range that IsValidDate, AddMonths and AddDate accept; ReadDigits allows at most four
// year digits, so parsing never produces a year above 9999.
constexpr int kMinYear = 1;
constexpr int kMaxYear = 9999;

// Division that rounds toward minus infinity, so negative day counts land on the day before:
// FloorDiv(-7, 2) is -3 - 1 = -4, and FloorMod(-7, 2) is -7 - (-8) = 1.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
std::int64_t FloorMod(std::int64_t a, std::int64_t b) { return a - FloorDiv(a, b) * b; }

// Gregorian rule: 2004 and 2000 are leap years, 1900 is not.
bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Whole days and the millisecond of the day, after rounding to the
// millisecond so that 23:59:59.9996 shows as the next day's midnight.
struct SplitValue {
  std::int64_t days;
  std::int64_t millisecond;
};

// Worked case: -0.5 gives a total of -43,200,000 ms, so days is -1 and millisecond is 43,200,000,
// which is 1899-12-29 12:00. The millisecond part always lies in 0 to 86,399,999.
SplitValue Split(DateTime value) {
  const auto total = static_cast<std::int64_t>(std::llround(value * kMillisecondsPerDay));
  return {FloorDiv(total, kMillisecondsPerDay), FloorMod(total, kMillisecondsPerDay)};
}

// The inverse of Split: a day count plus a millisecond of the day, turned back into a day
// fraction.
DateTime Join(std::int64_t days, std::int64_t millisecond) {
  return static_cast<DateTime>(days) + static_cast<DateTime>(millisecond) / kMillisecondsPerDay;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A run of 1 to max_digits decimal digits making up the whole text.
std::optional<int> ReadDigits(std::string_view text, std::size_t max_digits) {
  // The length limit comes before the digit loop, so a four-digit year cannot overflow int.
  if (text.empty() || text.size() > max_digits) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (!IsDigit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::optional<std::int64_t> ReadDate(std::string_view text) {
  // The first "/" or "-" decides the separator, and the second separator must be the same
  // character: "2004/04-06" is rejected.
  const std::size_t first = text.find_first_of("/-");
  if (first == std::string_view::npos) return std::nullopt;
  const char separator = text[first];
  const std::size_t second = text.find(separator, first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  const auto year = ReadDigits(text.substr(0, first), 4);
  const auto month = ReadDigits(text.substr(first + 1, second - first - 1), 2);
  const auto day = ReadDigits(text.substr(second + 1), 2);
  // Impossible dates such as "2003/2/29" and years outside 1 to 9999 are rejected here, before
  // DaysFromCivil sees them.
  if (!year || !month || !day || !IsValidDate(*year, *month, *day)) return std::nullopt;
  return DaysFromCivil(*year, *month, *day);
}

// "h:n" or "h:n:s" with an optional fraction of the second.
std::optional<std::int64_t> ReadTime(std::string_view text) {
  const std::size_t first = text.find(':');
  const auto hour = ReadDigits(text.substr(0, first), 2);
  std::string_view rest = text.substr(first + 1);
  const std::size_t second = rest.find(':');
  const auto minute = ReadDigits(rest.substr(0, second), 2);
  // "h:n" without seconds counts as 0 seconds.
  std::optional<int> whole_second = 0;
  std::int64_t fraction_ms = 0;
  if (second != std::string_view::npos) {
    std::string_view seconds = rest.substr(second + 1);
    const std::size_t dot = seconds.find('.');
    if (dot != std::string_view::npos) {
      const std::string_view fraction = seconds.substr(dot + 1);
      if (fraction.empty() || !std::all_of(fraction.begin(), fraction.end(), IsDigit)) return std::nullopt;
      // Milliseconds: the first three digits, rounded by the fourth.
      std::int64_t scale = 100;
      // For ".1234" this adds 1 * 100 + 2 * 10 + 3 * 1 = 123 ms. The fourth digit, 4, does not
      // round up.
      for (std::size_t i = 0; i < fraction.size() && i < 3; ++i, scale /= 10) fraction_ms += (fraction[i] - '0') * scale;
      // ".9996" gives 999 + 1 = 1000 ms, a full second added on top of the whole seconds. The
      // range check below only looks at the whole seconds.
      if (fraction.size() > 3 && fraction[3] >= '5') ++fraction_ms;
      seconds = seconds.substr(0, dot);
    }
    whole_second = ReadDigits(seconds, 2);
  }
  // Hours must be 0 to 23, minutes and seconds 0 to 59, so "24:00" is rejected.
  if (!hour || !minute || !whole_second || *hour > 23 || *minute > 59 || *whole_second > 59) return std::nullopt;
  return ((*hour * 60 + *minute) * 60 + *whole_second) * std::int64_t{1000} + fraction_ms;
}

// One part of an offset text: a decimal integer with an optional sign, 0
// when the part is anything else.
long ReadOffsetPart(std::string_view part) {
  part = TrimControl(part);
  bool negative = false;
  if (!part.empty() && (part.front() == '+' || part.front() == '-')) {
    negative = part.front() == '-';
    part.remove_prefix(1);
  }
  // A part with no digits, or with any non-digit such as "1a", counts as 0 rather than failing.
  if (part.empty() || !std::all_of(part.begin(), part.end(), IsDigit)) return 0;
  long value = 0;
  for (char c : part) {
    value = value * 10 + (c - '0');
    // The check runs after every digit, so a long run of digits throws before the value can
    // overflow long.
    if (value > 65535) throw std::out_of_range("offset part above 65535");
  }
  return negative ? -value : value;
}

struct Offset {
  // A single sign applies to all three parts: "-1:30" subtracts both the hour and the minutes.
  bool negative = false;
  long parts[3] = {0, 0, 0};
};

// "[+|-]a[<sep>b[<sep>c]]": the third part is everything after the second
// separator.
Offset ReadOffset(std::string_view text, char separator) {
  // Full-width digits and signs are folded before the sign and separators are looked for.
  const std::string folded = FoldFullWidthAscii(text);
  std::string_view rest = TrimControl(folded);
  Offset offset;
  if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
    offset.negative = rest.front() == '-';
    rest.remove_prefix(1);
  }
  for (int i = 0; i < 3; ++i) {
    // Only the first two parts end at a separator. In "1:2:3:4" the third part is "3:4", which
    // reads as 0.
    const std::size_t end = i < 2 ? rest.find(separator) : std::string_view::npos;
    offset.parts[i] = ReadOffsetPart(rest.substr(0, end));
    // With fewer parts, the remaining ones stay 0: "5" is parts {5, 0, 0}.
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return offset;
}

}  // namespace

long DaysFromCivil(int year, int month, int day) {
  // The year is counted from March, so January and February belong to the year before and the leap
  // day falls at the end of that counted year.
  const long y = year - (month <= 2 ? 1 : 0);
  // Floor division into 400-year cycles of 146097 days, so that negative years still give a day of
  // the cycle from 0 to 146096.
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long year_of_era = y - era * 400;
  // Day of the March-based year: March 1 is 0 and February's last day is 364 or 365.
  const long day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const long day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  // Moves the count to days since 1970-01-01, then on by kUnixEpochDay, so 1970-01-01 gives 25569
  // and 1899-12-30 gives 0.
  return era * 146097 + day_of_era - 719468 + kUnixEpochDay;
}

CivilDate CivilFromDays(long days) {
  // The same shifts as DaysFromCivil in reverse.
  const long z = days - kUnixEpochDay + 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long day_of_era = z - era * 146097;
  const long year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const long day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const long month_index = (5 * day_of_year + 2) / 153;
  const int day = static_cast<int>(day_of_year - (153 * month_index + 2) / 5 + 1);
  const int month = static_cast<int>(month_index < 10 ? month_index + 3 : month_index - 9);
  const int year = static_cast<int>(year_of_era + era * 400 + (month <= 2 ? 1 : 0));
  return {year, month, day};
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month must be 1 to 12 because it indexes kDays directly.
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool IsValidDate(int year, int month, int day) {
  // The month is checked before DaysInMonth is called, so the kDays index stays in range.
  return year >= kMinYear && year <= kMaxYear && month >= 1 && month <= 12 && day >= 1 &&
         day <= DaysInMonth(year, month);
}

CivilDate DateOf(DateTime value) { return CivilFromDays(static_cast<long>(Split(value).days)); }

long MillisecondOfDay(DateTime value) { return static_cast<long>(Split(value).millisecond); }

std::optional<DateTime> TextToDateTime(std::string_view text) {
  const std::string folded = FoldFullWidthAscii(text);
  std::string_view rest = TrimControl(folded);
  // A text of only blanks or control characters is rejected.
  if (rest.empty()) return std::nullopt;
  std::int64_t days = 0;
  std::int64_t millisecond = 0;
  const std::size_t blank = rest.find_first_of(" \t");
  const std::string_view first = rest.substr(0, blank);
  const std::string_view second = blank == std::string_view::npos ? std::string_view() : TrimControl(rest.substr(blank));
  // A colon in the first word means a time alone. It lands on day 0, 1899-12-30, and nothing may
  // follow it.
  if (first.find(':') != std::string_view::npos) {
    if (!second.empty()) return std::nullopt;
    const auto time = ReadTime(first);
    if (!time) return std::nullopt;
    millisecond = *time;
  } else {
    const auto date = ReadDate(first);
    if (!date) return std::nullopt;
    days = *date;
    if (!second.empty()) {
      // Whatever follows a date must be a time: "2004/4/6 x" is rejected.
      if (second.find(':') == std::string_view::npos) return std::nullopt;
      const auto time = ReadTime(second);
      if (!time) return std::nullopt;
      millisecond = *time;
    }
  }
  return Join(days, millisecond);
}

std::string FormatDate(DateTime value) {
  const CivilDate date = DateOf(value);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d/%02d/%02d", date.year, date.month, date.day);
  return buffer;
}

std::string FormatTime(DateTime value) {
  // The milliseconds are dropped, not rounded. Since MillisecondOfDay is below 86,400,000, the
  // hour is at most 23.
  const long seconds = MillisecondOfDay(value) / 1000;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60, seconds % 60);
  return buffer;
}

// Worked case: day 0 gives (0 + 6) mod 7 + 1 = 7, Saturday, and day 1 gives 1, Sunday. FloorMod
// keeps days before 1899-12-30 in range.
int DayOfWeek(DateTime value) {
  // Day 0, 1899-12-30, was a Saturday.
  return static_cast<int>(FloorMod(Split(value).days + 6, 7)) + 1;
}

DateTime AddMonths(DateTime value, long months) {
  const SplitValue split = Split(value);
  const CivilDate date = CivilFromDays(static_cast<long>(split.days));
  // Counts months from year 0. For 2004-01-31 plus 1 month the index is 2004 * 12 + 0 + 1 = 24049,
  // which gives year 2004 and month 2.
  const std::int64_t index = std::int64_t{date.year} * 12 + (date.month - 1) + months;
  const auto year = static_cast<int>(FloorDiv(index, 12));
  const auto month = static_cast<int>(FloorMod(index, 12)) + 1;
  if (year < kMinYear || year > kMaxYear) throw std::out_of_range("date outside the years 1 to 9999");
  // The day is clamped to the target month: 31 becomes min(31, 29) = 29, so the result is
  // 2004-02-29, at the same time of day.
  return Join(DaysFromCivil(year, month, std::min(date.day, DaysInMonth(year, month))), split.millisecond);
}

DateTime AddTime(std::string_view offset_text, DateTime base) {
  const Offset offset = ReadOffset(offset_text, ':');
  const long double sign = offset.negative ? -1 : 1;
  DateTime result = base;
  result += sign * offset.parts[0] / 24;
  result += sign * offset.parts[1] / (24 * 60);
  result += sign * offset.parts[2] / (24 * 60 * 60);
  // Only a subtraction is wrapped: 00:00 on day 0 minus "1" gives -1/24, which becomes 23:00 on
  // day 0.
  if (offset.negative && result < 0) result += 1;
  return result;
}

DateTime AddDate(std::string_view offset_text, DateTime base) {
  const Offset offset = ReadOffset(offset_text, '/');
  const long sign = offset.negative ? -1 : 1;
  // Years are applied as 12 months each, so 2004-02-29 plus "1" gives 2005-02-28.
  DateTime result = AddMonths(base, sign * offset.parts[0] * 12);
  result = AddMonths(result, sign * offset.parts[1]);
  result += sign * offset.parts[2];
  const int year = DateOf(result).year;
  // The year is checked again after the days are added, since the day part can cross a year
  // boundary.
  if (year < kMinYear || year > kMaxYear) throw std::out_of_range("date outside the years 1 to 9999");
  return result;
}

std::string ToWareki(DateTime value) {
  struct Era {
    int first_year;
    std::string_view name;
  };
  // The era follows the year alone, so the days of a year before an era's
  // accession day already count to the new era.
  static constexpr Era kEras[] = {
      {1989, "平成"_sj}, {1926, "昭和"_sj}, {1912, "大正"_sj}, {1868, "明治"_sj}};
  const CivilDate date = DateOf(value);
  // The eras are listed newest first, so the first one whose starting year is not above the date's
  // year wins.
  for (const Era& era : kEras) {
    if (date.year < era.first_year) continue;
    const int era_year = date.year - era.first_year + 1;
    std::string text(era.name);
    // Worked case: 2004-04-06 gives 2004 - 1989 + 1 = 16, so the text is 平成16年4月6日. The year 1989
    // itself gives 平成元年.
    text += era_year == 1 ? std::string("元年"_sj) : std::to_string(era_year) + std::string("年"_sj);
    text += std::to_string(date.month) + std::string("月"_sj) + std::to_string(date.day) + std::string("日"_sj);
    return text;
  }
  // Dates before 1868 give an empty text.
  return {};
}

}  // namespace sora
