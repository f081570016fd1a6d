#pragma once

#include "platform/base/String.h"
#include "platform/base/Types.h"

#include <cstdint>

using DATE = double;

// A span of days, linear on both sides of 1899-12-30.
class COleDateTimeSpan
{
public:
    enum DateTimeSpanStatus : std::int32_t
    {
        valid = 0,
        invalid = 1,
        null = 2
    };

    COleDateTimeSpan() = default;
    COleDateTimeSpan(double days)
        : m_span(days)
    {
    }
    COleDateTimeSpan(long long days, int hours, int minutes, int seconds);

    void SetDateTimeSpan(long long days, int hours, int minutes, int seconds);
    void SetStatus(DateTimeSpanStatus status) { m_status = status; }
    DateTimeSpanStatus GetStatus() const { return m_status; }

    // Whole units: the span moved half a second away from zero, then cut to whole days, hours,
    // minutes or seconds. m_span holds the exact value.
    double GetTotalDays() const;
    double GetTotalHours() const;
    double GetTotalMinutes() const;
    double GetTotalSeconds() const;
    // The day, hour, minute and second parts of the whole units; each carries the span's sign.
    long long GetDays() const;
    int GetHours() const;
    int GetMinutes() const;
    int GetSeconds() const;

    COleDateTimeSpan operator+(const COleDateTimeSpan& other) const;
    COleDateTimeSpan operator-(const COleDateTimeSpan& other) const;
    COleDateTimeSpan operator-() const;
    COleDateTimeSpan& operator+=(const COleDateTimeSpan& other);
    COleDateTimeSpan& operator-=(const COleDateTimeSpan& other);

    bool operator==(const COleDateTimeSpan& o) const { return m_span == o.m_span; }
    bool operator!=(const COleDateTimeSpan& o) const { return m_span != o.m_span; }
    bool operator<(const COleDateTimeSpan& o) const { return m_span < o.m_span; }
    bool operator>(const COleDateTimeSpan& o) const { return m_span > o.m_span; }
    bool operator<=(const COleDateTimeSpan& o) const { return m_span <= o.m_span; }
    bool operator>=(const COleDateTimeSpan& o) const { return m_span >= o.m_span; }

    double m_span = 0.0;
    DateTimeSpanStatus m_status = valid;
};

// An automation date: days since 1899-12-30 00:00; a negative date counts its fraction forward from
// that day's midnight (-1.25 is 1899-12-29 06:00). Years 100 to 9999.
class COleDateTime
{
public:
    // The archive form stores the status as an int32 followed by the double.
    enum DateTimeStatus : std::int32_t
    {
        error = -1,
        valid = 0,
        invalid = 1,
        null = 2
    };

    COleDateTime() = default;
    COleDateTime(double date);
    COleDateTime(int year, int month, int day, int hour, int minute, int second);

    [[nodiscard]] static COleDateTime GetCurrentTime();

    // Each returns 0 when the date was set, else 1 with the status invalid.
    int SetDateTime(int year, int month, int day, int hour, int minute, int second);
    int SetDate(int year, int month, int day);
    int SetTime(int hour, int minute, int second);
    void SetStatus(DateTimeStatus status) { m_status = status; }
    DateTimeStatus GetStatus() const { return m_status; }

    // Fields rounded to the nearest second (half up); -1 when the date is not valid.
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const; // 1 = Sunday
    int GetDayOfYear() const; // 1 = 1 January

    // strftime-like codes in English; "" for a null date, "Invalid DateTime" for an invalid one.
    CString Format(const char16_t* format) const;
    // Reads "YYYY-MM-DD", "YYYY-MM-DD HH:MM[:SS]" and "HH:MM[:SS]"; false (status invalid) otherwise.
    bool ParseDateTime(const char16_t* text);

    operator DATE() const { return m_dt; }

    COleDateTime operator+(const COleDateTimeSpan& span) const;
    COleDateTime operator-(const COleDateTimeSpan& span) const;
    COleDateTime& operator+=(const COleDateTimeSpan& span);
    COleDateTime& operator-=(const COleDateTimeSpan& span);
    COleDateTimeSpan operator-(const COleDateTime& other) const;

    bool operator==(const COleDateTime& o) const;
    bool operator!=(const COleDateTime& o) const { return !(*this == o); }
    bool operator<(const COleDateTime& o) const;
    bool operator>(const COleDateTime& o) const { return o < *this; }
    bool operator<=(const COleDateTime& o) const { return !(o < *this); }
    bool operator>=(const COleDateTime& o) const { return !(*this < o); }

    DATE m_dt = 0.0;
    DateTimeStatus m_status = valid;
};

namespace platform
{

// The broken-down form of an automation date, rounded to the nearest second.
struct DateFields
{
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int dayOfWeek = 0; // 1 = Sunday
    int dayOfYear = 0;
};

[[nodiscard]] bool SplitOleDate(double date, DateFields& fields);
[[nodiscard]] bool MakeOleDate(int year, int month, int day, int hour, int minute, int second, double& date);
// The linear day count of an automation date (-1.25 becomes -0.75), and back.
double OleDateToLinear(double date);
double LinearToOleDate(double days);

} // namespace platform
