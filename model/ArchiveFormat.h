#pragma once

#include "platform/base/String.h"

#include <cstdint>

class CArchive;
class COleDateTime;

// Primitive records of the project file that are more than one archive value. Archive errors (end of data,
// wrong direction) are thrown by the archive; a false result means the data is impossible.

// An int32 count of UTF-16 units (up to the first NUL), then the units, no terminator.
void WriteArchiveString(CArchive& ar, const CString& text);
// A stored count of 0 leaves the text as it was; a negative count fails.
[[nodiscard]] bool ReadArchiveString(CArchive& ar, CString& text);

// An int32 count of records that follow; negative counts fail.
[[nodiscard]] bool ReadArchiveCount(CArchive& ar, int32_t& count);

// An int32 status, then the double date. A date that is not a finite number fails.
void WriteArchiveTimestamp(CArchive& ar, const COleDateTime& time);
[[nodiscard]] bool ReadArchiveTimestamp(CArchive& ar, COleDateTime& time);
