// Date-time values: reading and writing date texts, calendar offsets, weekdays and the Japanese era.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sora {

// A date-time is a real number: whole days since 1899-12-30 plus the time of
// day as the fraction.  Values before that day run on continuously (-0.5 is
// 1899-12-29 12:00), so differences between any two values are plain
// subtractions.
using DateTime = long double;

struct CivilDate {
  int year = 0;
  int month = 0;
  int day = 0;
};

// Days since 1899-12-30 of a calendar date (proleptic Gregorian).
long DaysFromCivil(int year, int month, int day);
CivilDate CivilFromDays(long days);
bool IsValidDate(int year, int month, int day);
int DaysInMonth(int year, int month);

// The calendar date of a date-time, its time of day rounded to the
// millisecond (a time that rounds up to 24:00 belongs to the next day).
CivilDate DateOf(DateTime value);
long MillisecondOfDay(DateTime value);

// Reads "yyyy/mm/dd", "yyyy/mm/dd hh:nn[:ss]" and "hh:nn[:ss]" (a date may
// also use "-"; seconds may carry a fraction).  Full-width digits and
// signs are folded first, surrounding blanks ignored.  Years run from 1 to
// 9999.  Empty when the text is not such a date or time.
std::optional<DateTime> TextToDateTime(std::string_view text);

std::string FormatDate(DateTime value);  // "yyyy/mm/dd"
std::string FormatTime(DateTime value);  // "hh:nn:ss"

// 1 for Sunday through 7 for Saturday.
int DayOfWeek(DateTime value);

// The same calendar day months later (earlier when negative); the last day
// of the target month when that day does not exist there.  The time of day
// is kept.
DateTime AddMonths(DateTime value, long months);

// Applies an offset text "[+|-]h[:n[:s]]" to a time.  Each part is a
// decimal integer (0 when it is not one); a part above 65535 throws
// std::out_of_range.  A subtraction that ends before day 0 is moved on by
// 24 hours.
DateTime AddTime(std::string_view offset, DateTime base);

// Applies an offset text "[+|-]y[/m[/d]]" to a date: years, then months,
// keeping the day of month, then days; "-" subtracts all three.  Parts are
// read as in AddTime.  A result outside the years 1 to 9999 throws
// std::out_of_range.
DateTime AddDate(std::string_view offset, DateTime base);

// The Japanese era form of a date, the era chosen by the year alone:
// 明治 from 1868, 大正 from 1912, 昭和 from 1926, 平成 from 1989 onwards; the
// first year of an era is 元年.  "平成16年4月6日".  Empty before 1868.
std::string ToWareki(DateTime value);

}  // namespace sora
