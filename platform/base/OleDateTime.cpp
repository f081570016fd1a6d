/*
 * Converts between calendar fields and OLE dates, doubles that count days from 1899-12-30 with the
 * time of day as the fraction. MakeOleDate and SplitOleDate do the conversion through a day count
 * from 1970, and the COleDateTime methods rest on them for setting, reading, formatting and
 * parsing. Before day 0 the fraction still counts forward from midnight, so the raw double is not
 * a straight time line; date arithmetic and ordering therefore pass through OleDateToLinear. Spans
 * are plain linear days. A status travels with each value and decides whether its number means
 * anything.
 */
#include "platform/base/OleDateTime.h"

#include <cmath>
#include <ctime>

namespace
{

constexpr long long kDaysFrom1970To1899 = -25569; // 1899-12-30 counted from 1970-01-01
constexpr double kFirstDay = -657434.0;           // 100-01-01
constexpr double kLastDay = 2958465.0;            // 9999-12-31
constexpr double kHalfSecond = 0.5 / 86400.0;

const char16_t* const kDayNames[] = {u"Sunday",   u"Monday", u"Tuesday", u"Wednesday",
                                     u"Thursday", u"Friday", u"Saturday"};
const char16_t* const kMonthNames[] = {u"January",   u"February", u"March",    u"April",
                                       u"May",       u"June",     u"July",     u"August",
                                       u"September", u"October",  u"November", u"December"};

// Days since 1970-01-01 in the proleptic Gregorian calendar, and back.
long long DaysFromCivil(long long y, unsigned m, unsigned d)
{
    // Years are counted from March, which puts the leap day at the end; January and February
    // belong to the year before.
    y -= m <= 2;
    // Rounds the division down for negative years too, so yoe stays within 0 to 399.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // (153 * n + 2) / 5 is the number of days before month n counted from March: April is n = 1
    // and gives 31.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void CivilFromDays(long long z, int& year, int& month, int& day)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing, so a leap year's last day stays in its year: doe
    // 1460 gives 1459 / 365 = 3, where 1460 / 365 would give 4.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long y = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February go back to the calendar year that DaysFromCivil took them from.
    year = static_cast<int>(y + (month <= 2));
}

bool IsLeap(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return (m == 2 && IsLeap(y)) ? 29 : days[m - 1];
}

// Whole units of a span, rounded half a second away from zero first.
long long WholeUnits(double span, double unitsPerDay)
{
    // Sums of fractions can land a hair below a whole unit, and trunc would then lose one. As the
    // half second is the same for each unit, the parts agree: 1 day 23:59:59.6 reads as 2 days, 0
    // hours, 0 minutes, 0 seconds.
    const double h = span < 0 ? -kHalfSecond : kHalfSecond;
    const double v = std::trunc((span + h) * unitsPerDay);
    // Written as a negated comparison so that NaN is caught as well; casting it or a value beyond
    // long long would be undefined.
    if (!(std::fabs(v) < 9.0e18))
        return 0;
    return static_cast<long long>(v);
}

void AppendNumber(CString& out, int value, int width, bool trimZeros)
{
    CString text;
    if (trimZeros)
        text.Format(u"%d", value);
    else
        text.Format(u"%0*d", width, value);
    out += text;
}

// Reads 1 to maxDigits digits at pos.
bool ReadField(std::u16string_view text, std::size_t& pos, int maxDigits, int& value)
{
    // Digits beyond maxDigits stay unread for the caller to trip over: "123:00" as an hour reads
    // 12, and ReadTime then finds "3" where it wants a colon. The callers ask for at most 4
    // digits, so value cannot overflow.
    int digits = 0;
    value = 0;
    while (pos < text.size() && digits < maxDigits && text[pos] >= u'0' && text[pos] <= u'9')
    {
        value = value * 10 + (text[pos] - u'0');
        ++pos;
        ++digits;
    }
    return digits > 0;
}

// Takes h:m with optional seconds, but a second colon must be followed by a digit. Ranges are not
// checked here: "25:00" reads, and MakeOleDate refuses it later.
bool ReadTime(std::u16string_view text, std::size_t& pos, int& h, int& mi, int& s)
{
    s = 0;
    if (!ReadField(text, pos, 2, h) || pos >= text.size() || text[pos] != u':')
        return false;
    ++pos;
    if (!ReadField(text, pos, 2, mi))
        return false;
    if (pos < text.size() && text[pos] == u':')
    {
        ++pos;
        return ReadField(text, pos, 2, s);
    }
    return true;
}

COleDateTimeSpan::DateTimeSpanStatus SpanStatusOf(COleDateTime::DateTimeStatus a,
                                                  COleDateTime::DateTimeStatus b)
{
    // Null is tested first, so null combined with invalid gives null.
    if (a == COleDateTime::null || b == COleDateTime::null)
        return COleDateTimeSpan::null;
    if (a != COleDateTime::valid || b != COleDateTime::valid)
        return COleDateTimeSpan::invalid;
    return COleDateTimeSpan::valid;
}

} // namespace

namespace platform
{

bool SplitOleDate(double date, DateFields& f)
{
    // The limits are a day wider on both sides because the fraction moves away from zero:
    // -657434.75 is still 100-01-01, at 18:00. The negated form also refuses NaN before the cast
    // below.
    if (!(date > kFirstDay - 1.0 && date < kLastDay + 1.0))
        return false;
    const double whole = std::trunc(date);
    long long day = static_cast<long long>(whole);
    // The fraction counts forward from the day's midnight, on either side of 1899-12-30.
    const double fraction = std::fabs(date - whole);
    // Rounds to the nearest second, as most times have no exact binary fraction. The last half
    // second of a day rounds to 86400 and moves on to the next midnight.
    auto seconds = static_cast<long long>(std::floor(fraction * 86400.0 + 0.5));
    if (seconds >= 86400)
    {
        seconds -= 86400;
        ++day;
    }
    CivilFromDays(day + kDaysFrom1970To1899, f.year, f.month, f.day);
    // That rounding can carry the end of 9999-12-31 into the year 10000. The fields are already
    // partly written by then, so f counts only when the result is true.
    if (f.year < 100 || f.year > 9999)
        return false;
    f.hour = static_cast<int>(seconds / 3600);
    f.minute = static_cast<int>(seconds / 60 % 60);
    f.second = static_cast<int>(seconds % 60);
    // Day 0 gives 6 + 1 = 7, with Sunday as 1. The second % 7 is there for days before 1899-12-30,
    // where the first remainder can be negative.
    f.dayOfWeek = static_cast<int>(((day + 6) % 7 + 7) % 7) + 1; // 1899-12-30 was a Saturday
    f.dayOfYear = static_cast<int>(day + kDaysFrom1970To1899 - DaysFromCivil(f.year, 1, 1)) + 1;
    return true;
}

bool MakeOleDate(int year, int month, int day, int hour, int minute, int second, double& date)
{
    // The month must be checked before the day, since DaysInMonth uses it as an array index. On
    // failure date is left untouched.
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return false;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return false;
    const long long days =
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kDaysFrom1970To1899;
    const double fraction = (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
    // Before day 0 the time is subtracted so that its size still counts forward from midnight:
    // 1899-12-29 06:00 is day -1 with fraction 0.25, stored as -1.25.
    date = days >= 0 ? static_cast<double>(days) + fraction : static_cast<double>(days) - fraction;
    return true;
}

double OleDateToLinear(double date)
{
    if (date >= 0)
        return date;
    // Turns the fraction round so that the value grows with time: -1.25, which is 06:00 on
    // 1899-12-29, becomes -0.75, three quarters of a day before day 0.
    const double whole = std::trunc(date);
    return whole + (whole - date);
}

double LinearToOleDate(double days)
{
    if (days >= 0)
        return days;
    // The inverse of OleDateToLinear: -0.75 has floor -1 and fraction 0.25, which gives -1.25
    // again.
    const double whole = std::floor(days);
    const double fraction = days - whole;
    return fraction == 0.0 ? whole : whole - fraction;
}

} // namespace platform

// --- COleDateTimeSpan ---------------------------------------------------------------------------

COleDateTimeSpan::COleDateTimeSpan(long long days, int hours, int minutes, int seconds)
{
    SetDateTimeSpan(days, hours, minutes, seconds);
}

void COleDateTimeSpan::SetDateTimeSpan(long long days, int hours, int minutes, int seconds)
{
    // The parts need not be in range and may be negative: 0 days and 36 hours make 1.5.
    m_span = static_cast<double>(days) + hours / 24.0 + minutes / 1440.0 + seconds / 86400.0;
    m_status = valid;
}

double COleDateTimeSpan::GetTotalDays() const
{
    return static_cast<double>(WholeUnits(m_span, 1.0));
}

double COleDateTimeSpan::GetTotalHours() const
{
    return static_cast<double>(WholeUnits(m_span, 24.0));
}

double COleDateTimeSpan::GetTotalMinutes() const
{
    return static_cast<double>(WholeUnits(m_span, 1440.0));
}

double COleDateTimeSpan::GetTotalSeconds() const
{
    return static_cast<double>(WholeUnits(m_span, 86400.0));
}

long long COleDateTimeSpan::GetDays() const
{
    return WholeUnits(m_span, 1.0);
}

int COleDateTimeSpan::GetHours() const
{
    // The remainder keeps the sign of the span: -1.5 days gives -1 from GetDays and -12 here.
    return static_cast<int>(WholeUnits(m_span, 24.0) % 24);
}

int COleDateTimeSpan::GetMinutes() const
{
    return static_cast<int>(WholeUnits(m_span, 1440.0) % 60);
}

int COleDateTimeSpan::GetSeconds() const
{
    return static_cast<int>(WholeUnits(m_span, 86400.0) % 60);
}

COleDateTimeSpan COleDateTimeSpan::operator+(const COleDateTimeSpan& other) const
{
    COleDateTimeSpan r(m_span + other.m_span);
    // Anything but two valid operands gives invalid, null included; SpanStatusOf, used for dates,
    // keeps null apart.
    r.m_status = (m_status == valid && other.m_status == valid) ? valid : invalid;
    return r;
}

COleDateTimeSpan COleDateTimeSpan::operator-(const COleDateTimeSpan& other) const
{
    COleDateTimeSpan r(m_span - other.m_span);
    r.m_status = (m_status == valid && other.m_status == valid) ? valid : invalid;
    return r;
}

COleDateTimeSpan COleDateTimeSpan::operator-() const
{
    COleDateTimeSpan r(-m_span);
    r.m_status = m_status;
    return r;
}

COleDateTimeSpan& COleDateTimeSpan::operator+=(const COleDateTimeSpan& other)
{
    return *this = *this + other;
}

COleDateTimeSpan& COleDateTimeSpan::operator-=(const COleDateTimeSpan& other)
{
    return *this = *this - other;
}

// --- COleDateTime -------------------------------------------------------------------------------

COleDateTime::COleDateTime(double date)
    : m_dt(date)
{
    platform::DateFields f;
    // An unusable number is kept in m_dt; only the status marks it as invalid.
    m_status = platform::SplitOleDate(date, f) ? valid : invalid;
}

COleDateTime::COleDateTime(int year, int month, int day, int hour, int minute, int second)
{
    SetDateTime(year, month, day, hour, minute, second);
}

COleDateTime COleDateTime::GetCurrentTime()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    COleDateTime result;
    if (localtime_r(&now, &local) == nullptr)
    {
        result.m_status = invalid;
        return result;
    }
    // tm counts years from 1900 and months from 0. A leap second can come as 60, which MakeOleDate
    // would refuse, so it is held at 59.
    result.SetDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                       local.tm_sec > 59 ? 59 : local.tm_sec);
    return result;
}

int COleDateTime::SetDateTime(int year, int month, int day, int hour, int minute, int second)
{
    double date = 0.0;
    // Returns 0 for success and 1 for failure; a refused date also overwrites the old value with 0
    // and marks it invalid.
    if (!platform::MakeOleDate(year, month, day, hour, minute, second, date))
    {
        m_dt = 0.0;
        m_status = invalid;
        return 1;
    }
    m_dt = date;
    m_status = valid;
    return 0;
}

int COleDateTime::SetDate(int year, int month, int day)
{
    return SetDateTime(year, month, day, 0, 0, 0);
}

int COleDateTime::SetTime(int hour, int minute, int second)
{
    // 1899-12-30 is day 0, so the value is the bare fraction: 06:00 is stored as 0.25.
    return SetDateTime(1899, 12, 30, hour, minute, second);
}

namespace
{

bool FieldsOf(const COleDateTime& d, platform::DateFields& f)
{
    // The fields may be read only after a true result; the getters below turn false into -1.
    // SplitOleDate checks the range again, since m_dt can be changed without m_status.
    return d.m_status == COleDateTime::valid && platform::SplitOleDate(d.m_dt, f);
}

} // namespace

int COleDateTime::GetYear() const
{
    platform::DateFields f;
    return FieldsOf(*this, f) ? f.year : -1;
}

int COleDateTime::GetMonth() const
{
    platform::DateFields f;
    return FieldsOf(*this, f) ? f.month : -1;
}

int COleDateTime::GetDay() const
{
    platform::DateFields f;
    return FieldsOf(*this, f) ? f.day : -1;
}

int COleDateTime::GetHour() const
{
    platform::DateFields f;
    return FieldsOf(*this, f) ? f.hour : -1;
}

int COleDateTime::GetMinute() const
{
    platform::DateFields f;
    return FieldsOf(*this, f) ? f.minute : -1;
}

int COleDateTime::GetSecond() const
{
    platform::DateFields f;
    return FieldsOf(*this, f) ? f.second : -1;
}

int COleDateTime::GetDayOfWeek() const
{
    platform::DateFields f;
    return FieldsOf(*this, f) ? f.dayOfWeek : -1;
}

int COleDateTime::GetDayOfYear() const
{
    platform::DateFields f;
    return FieldsOf(*this, f) ? f.dayOfYear : -1;
}

CString COleDateTime::Format(const char16_t* format) const
{
    if (m_status == null)
        return CString();
    platform::DateFields f;
    if (!FieldsOf(*this, f))
        return CString(u"Invalid DateTime");
    const std::u16string_view fmt = format ? std::u16string_view(format) : std::u16string_view();
    CString out;
    const int weekday = f.dayOfWeek - 1; // 0 = Sunday
    const int hour12 = f.hour % 12 == 0 ? 12 : f.hour % 12;
    for (std::size_t i = 0; i < fmt.size(); ++i)
    {
        // A "%" at the very end has no code after it and is copied as it stands.
        if (fmt[i] != u'%' || i + 1 >= fmt.size())
        {
            out += fmt[i];
            continue;
        }
        ++i;
        // "%#d": the number without leading zeros.
        const bool trim = fmt[i] == u'#' && i + 1 < fmt.size();
        // Now i is at the code letter itself. Codes that write no number ignore trim.
        if (trim)
            ++i;
        switch (fmt[i])
        {
        case u'a':
            out += CString(kDayNames[weekday], 3);
            break;
        case u'A':
            out += kDayNames[weekday];
            break;
        case u'b':
        case u'h':
            out += CString(kMonthNames[f.month - 1], 3);
            break;
        case u'B':
            out += kMonthNames[f.month - 1];
            break;
        case u'c':
            // Calls itself one level deep at most, since the formats passed here and for "x" and
            // "X" hold only simple codes.
            out += Format(u"%m/%d/%y %H:%M:%S");
            break;
        case u'd':
            AppendNumber(out, f.day, 2, trim);
            break;
        case u'e':
            AppendNumber(out, f.day, 2, trim);
            // This code pads with a space: day 5 comes out of AppendNumber as "05", and the zero,
            // second from the end, is replaced. Trimmed output has no zero to replace.
            if (!trim && f.day < 10)
                out.SetAt(out.GetLength() - 2, u' ');
            break;
        case u'H':
            AppendNumber(out, f.hour, 2, trim);
            break;
        case u'I':
            AppendNumber(out, hour12, 2, trim);
            break;
        case u'j':
            AppendNumber(out, f.dayOfYear, 3, trim);
            break;
        case u'm':
            AppendNumber(out, f.month, 2, trim);
            break;
        case u'M':
            AppendNumber(out, f.minute, 2, trim);
            break;
        case u'p':
            out += f.hour < 12 ? u"AM" : u"PM";
            break;
        case u'S':
            AppendNumber(out, f.second, 2, trim);
            break;
        case u'U':
            // Weeks start on Sunday, and the days before the first Sunday are week 0: for 1
            // January, a Sunday gives (1 + 6 - 0) / 7 = 1 and a Monday 6 / 7 = 0.
            AppendNumber(out, (f.dayOfYear + 6 - weekday) / 7, 2, trim);
            break;
        case u'W':
            // The same count with weeks from Monday: (weekday + 6) % 7 makes Monday 0 and Sunday
            // 6.
            AppendNumber(out, (f.dayOfYear + 6 - (weekday + 6) % 7) / 7, 2, trim);
            break;
        case u'w':
            AppendNumber(out, weekday, 1, trim);
            break;
        case u'x':
            out += Format(u"%m/%d/%y");
            break;
        case u'X':
            out += Format(u"%H:%M:%S");
            break;
        case u'y':
            AppendNumber(out, f.year % 100, 2, trim);
            break;
        case u'Y':
            AppendNumber(out, f.year, 4, trim);
            break;
        // The value carries no time zone, so both codes write nothing.
        case u'z':
        case u'Z':
            break;
        case u'%':
            out += u'%';
            break;
        default:
            // An unknown code is kept with its "%", but a "#" before it has already been skipped
            // and is lost.
            out += u'%';
            out += fmt[i];
            break;
        }
    }
    return out;
}

bool COleDateTime::ParseDateTime(const char16_t* text)
{
    if (text == nullptr)
    {
        // No text at all is null, whereas text that does not read is invalid; both return false.
        m_dt = 0.0;
        m_status = null;
        return false;
    }
    CString trimmed(text);
    trimmed.Trim();
    const std::u16string_view t = trimmed.View();
    std::size_t pos = 0;
    // The defaults are midnight on day 0, so a time alone gives a bare fraction and a date alone
    // gives midnight.
    int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0;
    bool ok = false;
    const std::size_t colon = t.find(u':');
    const std::size_t dash = t.find(u'-');
    // A dash ahead of the first colon means year-month-day, with an optional time after it;
    // otherwise the text must be a time alone.
    if (dash != std::u16string_view::npos && (colon == std::u16string_view::npos || dash < colon))
    {
        // The order inside the chain matters: each pos < t.size() guards the t[pos++] after it. A
        // two-digit year reads here, but MakeOleDate refuses years below 100.
        ok = ReadField(t, pos, 4, year) && pos < t.size() && t[pos++] == u'-' &&
             ReadField(t, pos, 2, month) && pos < t.size() && t[pos++] == u'-' && ReadField(t, pos, 2, day);
        if (ok && pos < t.size())
        {
            const std::size_t before = pos;
            while (pos < t.size() && (t[pos] == u' ' || t[pos] == u'T' || t[pos] == u'\t'))
                ++pos;
            // At least one separator must stand between date and time, and after it a time must
            // follow: "2024-03-05T" fails.
            ok = pos > before && ReadTime(t, pos, hour, minute, second);
        }
    }
    else
    {
        ok = ReadTime(t, pos, hour, minute, second);
    }
    double date = 0.0;
    // The whole text must be used up, so "7:05 PM" is refused and not read as 7:05.
    if (!ok || pos != t.size() || !platform::MakeOleDate(year, month, day, hour, minute, second, date))
    {
        m_dt = 0.0;
        m_status = invalid;
        return false;
    }
    m_dt = date;
    m_status = valid;
    return true;
}

COleDateTime COleDateTime::operator+(const COleDateTimeSpan& span) const
{
    COleDateTime r;
    // The two classes have separate status types, so the span's status is first expressed as a
    // date status.
    const COleDateTimeSpan::DateTimeSpanStatus s =
        SpanStatusOf(m_status, span.m_status == COleDateTimeSpan::valid  ? valid
                               : span.m_status == COleDateTimeSpan::null ? null
                                                                         : invalid);
    if (s != COleDateTimeSpan::valid)
    {
        r.m_status = s == COleDateTimeSpan::null ? null : invalid;
        return r;
    }
    // Adding to m_dt directly would go wrong before day 0. For -1.25 (06:00) plus 0.5, the linear
    // sum is -0.75 + 0.5 = -0.25, stored as -1.75, which is 18:00 on the same day. The constructor
    // marks a result outside the supported years as invalid.
    r = COleDateTime(platform::LinearToOleDate(platform::OleDateToLinear(m_dt) + span.m_span));
    return r;
}

COleDateTime COleDateTime::operator-(const COleDateTimeSpan& span) const
{
    // Negation keeps the span's status, so null and invalid spans are handled by the addition.
    return *this + (-span);
}

COleDateTime& COleDateTime::operator+=(const COleDateTimeSpan& span)
{
    return *this = *this + span;
}

COleDateTime& COleDateTime::operator-=(const COleDateTimeSpan& span)
{
    return *this = *this - span;
}

COleDateTimeSpan COleDateTime::operator-(const COleDateTime& other) const
{
    COleDateTimeSpan r;
    r.m_status = SpanStatusOf(m_status, other.m_status);
    if (r.m_status == COleDateTimeSpan::valid)
        r.m_span = platform::OleDateToLinear(m_dt) - platform::OleDateToLinear(other.m_dt);
    return r;
}

bool COleDateTime::operator==(const COleDateTime& o) const
{
    if (m_status != o.m_status)
        return false;
    // With equal statuses other than valid the numbers do not count: two nulls are equal, and so
    // are two invalid dates.
    return m_status != valid || m_dt == o.m_dt;
}

bool COleDateTime::operator<(const COleDateTime& o) const
{
    // Raw values run backwards within a day before day 0: 18:00 is -1.75 and 06:00 is -1.25, so
    // the linear form is needed to put 06:00 first.
    return platform::OleDateToLinear(m_dt) < platform::OleDateToLinear(o.m_dt);
}
