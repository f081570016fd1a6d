/*
 * Chooses tick spacing for a date axis from its value range and pixel length, then walks the
 * ticks. UpdateTickStep sets unit and step; UpdateFirstTick reads both, so it has to run after
 * them to store the first tick, the format and the label suffix. GetFirstTick and repeated
 * GetNextTick calls then yield the ticks up to the maximum. Seconds to days are plain arithmetic
 * on day counts, while months and years go through AddMonths because their lengths vary.
 */
#include "chart/ChartDateTimeAxis.h"

#include "chart/ChartAxisLabel.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr double SecondsPerDay = 86400.0;
constexpr double MinutesPerDay = 1440.0;
constexpr double HoursPerDay = 24.0;
// Beyond the years an automation date can hold, in seconds; keeps counts in range.
constexpr double CountLimit = 1e15;

long long SafeTrunc(double value)
{
    // NaN passes through clamp unchanged, and casting it to an integer is undefined, so it is
    // caught first; infinities are clamped.
    if (std::isnan(value))
        return 0;
    return static_cast<long long>(std::trunc(std::clamp(value, -CountLimit, CountLimit)));
}

// Whole units of a span of days, rounded to the half second as spans are.
long long WholeUnits(double days, double unitsPerDay)
{
    // The half second takes the sign of the span, so both directions round away from zero: 59.6
    // seconds counts as 60 seconds and also as 1 minute.
    const double half = std::copysign(0.5 / SecondsPerDay, days);
    return SafeTrunc((days + half) * unitsPerDay);
}

long long FloorDiv(long long a, long long b)
{
    // C++ division truncates toward zero; a remainder with differing signs needs one less, so -1 /
    // 12 gives -1 instead of 0.
    const long long q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

struct StepRule
{
    DateTimeUnit unit;
    int step;
};

// Takes the days between neighbouring ticks and maps them to a round step. The first unit whose
// count stays below the next larger unit decides the branch: 45 minutes fails s < 60, passes m <
// 60 and, being over 30, gives one hour.
StepRule PickStep(double days)
{
    const long long s = WholeUnits(days, SecondsPerDay);
    const long long m = WholeUnits(days, MinutesPerDay);
    const long long h = WholeUnits(days, HoursPerDay);
    const long long d = WholeUnits(days, 1.0);
    if (s < 60)
    {
        if (s > 30)
            return {DateTimeUnit::Minute, 1};
        if (s > 10)
            return {DateTimeUnit::Second, 30};
        if (s > 5)
            return {DateTimeUnit::Second, 10};
        if (s > 2)
            return {DateTimeUnit::Second, 5};
        return {DateTimeUnit::Second, 1};
    }
    if (m < 60)
    {
        if (m > 30)
            return {DateTimeUnit::Hour, 1};
        if (m > 10)
            return {DateTimeUnit::Minute, 30};
        if (m > 5)
            return {DateTimeUnit::Minute, 10};
        if (m > 2)
            return {DateTimeUnit::Minute, 5};
        return {DateTimeUnit::Minute, 2};
    }
    if (h < 24)
    {
        if (h > 12)
            return {DateTimeUnit::Day, 1};
        if (h > 6)
            return {DateTimeUnit::Hour, 12};
        if (h > 2)
            return {DateTimeUnit::Hour, 6};
        return {DateTimeUnit::Hour, 2};
    }
    if (d < 31)
    {
        if (d > 7)
            return {DateTimeUnit::Month, 1};
        if (d > 2)
            return {DateTimeUnit::Day, 7};
        return {DateTimeUnit::Day, 2};
    }
    if (d < 365)
    {
        if (d > 186)
            return {DateTimeUnit::Year, 1};
        if (d > 124)
            return {DateTimeUnit::Month, 6};
        if (d > 62)
            return {DateTimeUnit::Month, 4};
        return {DateTimeUnit::Month, 2};
    }
    // Rounds up to whole years, so 400 days gives 2; the cap keeps the result within int.
    return {DateTimeUnit::Year, static_cast<int>(std::min<long long>(d / 365 + 1, 100000))};
}

const char16_t* DefaultFormat(DateTimeUnit unit)
{
    switch (unit)
    {
    case DateTimeUnit::Second:
        return u"%H:%M:%S";
    case DateTimeUnit::Minute:
        return u"%H:%M";
    case DateTimeUnit::Hour:
        return u"%H:00";
    case DateTimeUnit::Day:
        return u"%d %b";
    case DateTimeUnit::Month:
        return u"%b %Y";
    case DateTimeUnit::Year:
        return u"%Y";
    }
    return u"%Y";
}

} // namespace

CChartDateTimeAxis::CChartDateTimeAxis()
    : m_referenceDate(2000, 1, 1, 0, 0, 0)
{
}

void CChartDateTimeAxis::SetTickIncrement(bool automatic, DateTimeUnit unit, int step)
{
    m_autoTicks = automatic;
    m_tickUnit = unit;
    // GetTickBeforeValue divides by the step, so it must not be zero.
    m_tickStep = std::max(step, 1);
    RepaintChart();
}

void CChartDateTimeAxis::SetTickFormat(bool automatic, const CString& format)
{
    m_autoFormat = automatic;
    // An automatic format ignores the argument; UpdateFirstTick fills in the one for the current
    // unit.
    if (!automatic)
        m_format = format;
    RepaintChart();
}

void CChartDateTimeAxis::UpdateTickStep()
{
    // Without a finite, non-empty range there is nothing to divide; the unit stays as it was.
    if (HasEmptyRange() || !std::isfinite(m_maximum - m_minimum))
    {
        m_tickStep = 1;
        return;
    }
    const int span = m_spanEnd - m_spanStart;
    // Allows 60 pixels per tick across or 20 down; abs covers an axis whose end pixel is the
    // smaller. With 600 pixels across and 10 days, count is 10, each tick gets 1 day, and PickStep
    // answers 2 days.
    int count = std::abs(m_horizontal ? span / 60 : span / 20);
    if (count == 0)
        count = 1;
    const StepRule rule = PickStep((m_maximum - m_minimum) / count);
    m_tickUnit = rule.unit;
    m_tickStep = rule.step;
}

double CChartDateTimeAxis::AddMonths(double date, long long months)
{
    platform::DateFields fields;
    if (!platform::SplitOleDate(date, fields))
        return date;
    // Months are counted from zero so that the floor division carries into the year: January 2000
    // minus one month gives k = -1, years = -1, month 12 of 1999.
    const long long k = fields.month - 1 + months;
    const long long years = FloorDiv(k, 12);
    const long long year = fields.year + years;
    const int month = static_cast<int>(k - 12 * years + 1);
    double result = 0.0;
    // On failure the date comes back unchanged, which GetNextTick recognises as the end of the
    // walk.
    if (year < 100 || year > 9999 ||
        !platform::MakeOleDate(static_cast<int>(year), month, fields.day, fields.hour, fields.minute,
                               fields.second, result))
        return date;
    return result;
}

double CChartDateTimeAxis::GetTickBeforeValue(double value) const
{
    // The nudge, under ten microseconds, keeps a value that rounding left just short of a tick
    // from falling to the tick before.
    const double nudged = value + (value < 0 ? -1e-10 : 1e-10);
    const double reference = m_referenceDate.m_dt;
    const double span = nudged - reference;
    const long long step = m_tickStep;
    switch (m_tickUnit)
    {
    case DateTimeUnit::Second:
    {
        const long long n = WholeUnits(span, SecondsPerDay) / step * step;
        return reference + static_cast<double>(n) / SecondsPerDay;
    }
    case DateTimeUnit::Minute:
    {
        const long long n = WholeUnits(span, MinutesPerDay) / step * step;
        return reference + static_cast<double>(n) / MinutesPerDay;
    }
    case DateTimeUnit::Hour:
    {
        const long long n = WholeUnits(span, HoursPerDay) / step * step;
        return reference + static_cast<double>(n) / HoursPerDay;
    }
    case DateTimeUnit::Day:
        // Dividing and multiplying by the step drops the remainder: with step 7, 2000-01-18 is 17
        // days on, which becomes 14, so the tick is 2000-01-15.
        return reference + static_cast<double>(WholeUnits(span, 1.0) / step * step);
    case DateTimeUnit::Month:
    {
        const COleDateTime date(nudged);
        // Whole months since January 2000, cut to the step: November 2000 is 10, and step 4 makes
        // it 8, the first of September.
        const long long n = ((date.GetYear() - 2000LL) * 12 + date.GetMonth() - 1) / step * step;
        return AddMonths(reference, n);
    }
    case DateTimeUnit::Year:
    {
        const COleDateTime date(nudged);
        const long long n = (date.GetYear() - 2000LL) / step * step;
        return AddMonths(reference, 12 * n);
    }
    }
    return reference;
}

// Negative steps go backwards. Month and year ticks derived from the reference date fall on day 1,
// which exists in every month.
double CChartDateTimeAxis::StepFrom(double tick, long long steps) const
{
    const double count = static_cast<double>(steps) * m_tickStep;
    switch (m_tickUnit)
    {
    case DateTimeUnit::Second:
        return tick + count / SecondsPerDay;
    case DateTimeUnit::Minute:
        return tick + count / MinutesPerDay;
    case DateTimeUnit::Hour:
        return tick + count / HoursPerDay;
    case DateTimeUnit::Day:
        return tick + count;
    case DateTimeUnit::Month:
        return AddMonths(tick, steps * m_tickStep);
    case DateTimeUnit::Year:
        return AddMonths(tick, 12 * steps * m_tickStep);
    }
    return tick;
}

void CChartDateTimeAxis::UpdateFirstTick()
{
    m_firstTick = GetTickBeforeValue(m_minimum);
    if (m_autoFormat)
        m_format = DefaultFormat(m_tickUnit);
    if (m_label == nullptr)
        return;
    // The label names the range that is shown, whatever the tick unit spans.
    CString suffix;
    if (m_tickUnit == DateTimeUnit::Hour || m_tickUnit == DateTimeUnit::Day)
        suffix = COleDateTime(m_minimum).Format(u" ( %Y-%m-%d - ") +
                 COleDateTime(m_maximum).Format(u" %Y-%m-%d )");
    // Set for the other units too, so that a range written earlier does not linger.
    m_label->SetSuffix(suffix);
}

double CChartDateTimeAxis::GetFirstTick() const
{
    const bool calendar = m_tickUnit == DateTimeUnit::Month || m_tickUnit == DateTimeUnit::Year;
    // With calendar units a discrete axis starts its walk one step before the stored tick.
    return m_discrete && calendar ? StepFrom(m_firstTick, -1) : m_firstTick;
}

bool CChartDateTimeAxis::GetNextTick(double value, double& next) const
{
    if (HasEmptyRange())
        return false;
    // The output is written even when the result is false because the tick lies past the maximum;
    // a tick exactly on the maximum still counts.
    next = StepFrom(value, 1);
    // A step too small to change the value, or an impossible date, ends the walk.
    if (!(next > value))
        return false;
    return next <= m_maximum;
}

int CChartDateTimeAxis::ValueToPixelDiscrete(double value) const
{
    const double before = GetTickBeforeValue(value);
    const int p0 = ValueToPixel(before);
    const int p1 = ValueToPixel(StepFrom(before, 1));
    // Places the value midway between its tick and the next. Halving the difference also works
    // when pixels decrease: 161 and 100 give 131.
    return p0 + (p1 - p0) / 2;
}

void CChartDateTimeAxis::GetTickText(CString& text, double value) const
{
    text = COleDateTime(value).Format(m_format);
}
