/*
 * Stores and loads strings, counts and dates for the project file, checking what it reads before
 * the caller relies on it.
 */
#include "model/ArchiveFormat.h"

#include "platform/base/Archive.h"
#include "platform/base/OleDateTime.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace
{

// A damaged count cannot make the reader allocate more than it has read, plus one chunk.
constexpr int32_t kStringChunkUnits = 32768;

} // namespace

void WriteArchiveString(CArchive& ar, const CString& text)
{
    const std::u16string_view units = text.View();
    // Without a NUL, find gives npos and min picks the full size.
    const size_t length = std::min(units.find(u'\0'), units.size());
    ar << static_cast<int32_t>(length);
    if (length > 0)
        ar.Write(units.data(), static_cast<UINT>(length * sizeof(char16_t)));
}

bool ReadArchiveString(CArchive& ar, CString& text)
{
    int32_t count = 0;
    ar >> count;
    if (count < 0)
        return false;
    if (count == 0)
        return true;

    // Reads in chunks: a count of 70000 takes 32768, 32768 and 4464 units. The caller's text
    // changes only after the last one, so a short read, which throws, leaves it alone.
    std::u16string units;
    for (int32_t done = 0; done < count;)
    {
        const int32_t chunk = std::min(count - done, kStringChunkUnits);
        units.resize(static_cast<size_t>(done + chunk));
        const UINT bytes = static_cast<UINT>(chunk) * sizeof(char16_t);
        if (ar.Read(units.data() + done, bytes) != bytes)
            AfxThrowArchiveException(CArchiveException::endOfFile);
        done += chunk;
    }
    text = CString(std::move(units));
    return true;
}

bool ReadArchiveCount(CArchive& ar, int32_t& count)
{
    ar >> count;
    return count >= 0;
}

void WriteArchiveTimestamp(CArchive& ar, const COleDateTime& time)
{
    ar << time;
}

bool ReadArchiveTimestamp(CArchive& ar, COleDateTime& time)
{
    ar >> time;
    // The date is already overwritten when this gives false.
    return std::isfinite(time.m_dt);
}
