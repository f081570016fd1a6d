#pragma once

#include "core/stdex/xml/Serialize.h"
#include "model/ArchiveFormat.h"
#include "platform/base/Archive.h"
#include "platform/base/OleDateTime.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

// A time-ordered list of data points of one class, the second base of the measurement nodes. The set owns its
// points; callers hold the project's lock while they add or read points.
template <class T>
class CImplMeasurementDataSet
{
public:
    CImplMeasurementDataSet() = default;
    virtual ~CImplMeasurementDataSet() { DeletePoints(0); }
    CImplMeasurementDataSet(const CImplMeasurementDataSet&) = delete;
    CImplMeasurementDataSet& operator=(const CImplMeasurementDataSet&) = delete;

    // Appends without sorting; callers that add readings sort afterwards.
    [[nodiscard]] bool AddPoint(std::unique_ptr<T> point)
    {
        if (!point)
            return false;
        m_points.push_back(point.release());
        ++m_ownedSingly;
        m_pointsAdded.fetch_add(1, std::memory_order_relaxed);
        SetDataModified(true);
        return true;
    }

    [[nodiscard]] T* GetAt(int index) const
    {
        if (index < 0 || static_cast<size_t>(index) >= m_points.size())
            return nullptr;
        return m_points[static_cast<size_t>(index)];
    }
    [[nodiscard]] int GetSize() const { return static_cast<int>(m_points.size()); }

    [[nodiscard]] COleDateTimeSpan GetTimeSpan() const
    {
        if (m_points.empty() || !m_points.front() || !m_points.back())
            return COleDateTimeSpan();
        return m_points.back()->m_timestamp - m_points.front()->m_timestamp;
    }

    // Ascending by date; the status plays no part. Dates that are not numbers and empty entries go last, so
    // the order is total whatever the set holds.
    virtual bool Sort()
    {
        if (m_points.empty())
            return false;
        if (!std::is_sorted(m_points.begin(), m_points.end(), &Earlier))
            std::stable_sort(m_points.begin(), m_points.end(), &Earlier);
        return true;
    }

    // Shrinking deletes the points from the end; growing adds empty entries.
    virtual void SetSize(int count)
    {
        const size_t wanted = count < 0 ? 0 : static_cast<size_t>(count);
        if (wanted < m_points.size())
            DeletePoints(wanted);
        else
            m_points.resize(wanted, nullptr);
    }

    // The set's archive record: count, index base, points. Reading is done into an empty set; empty entries
    // are not written.
    virtual bool Serialize(CArchive& ar)
    {
        if (ar.IsStoring())
        {
            const auto count = std::count_if(m_points.begin(), m_points.end(), [](const T* p) { return p; });
            ar << static_cast<int32_t>(count);
            ar << m_indexBase;
            for (T* point : m_points)
            {
                if (point && !point->Serialize(ar))
                    return false;
            }
            SetDataModified(false);
            return true;
        }
        int32_t count = 0;
        if (!ReadArchiveCount(ar, count))
            return false;
        ar >> m_indexBase;
        if (!ReadPoints(ar, count))
            return false;
        SetDataModified(false);
        return true;
    }

    // The points as the children of an element "data". Reading appends them unsorted; a missing "data"
    // element reads as no points, and a point that fails makes the read give 0.
    virtual int SerializeXml(stdex::xml::CSerialize* cursor)
    {
        if (cursor == nullptr)
            return 0;
        const stdex::xml::CSelect data(cursor, u"data");
        if (!data.IsSelected())
            return cursor->IsStoring() ? 0 : 1;
        if (cursor->IsStoring())
        {
            for (T* point : m_points)
            {
                if (point && point->Serialize(cursor) == 0)
                    return 0;
            }
            return 1;
        }
        for (stdex::xml::xmliterator child(data.GetSelected()); child.IsValid(); child.Next())
        {
            auto point = std::make_unique<T>();
            if (point->LoadElement(cursor, child.Get()) == 0)
                return 0;
            m_points.push_back(point.get());
            point.release();
            ++m_ownedSingly;
        }
        return 1;
    }

    [[nodiscard]] bool IsDataModified() const { return m_modified.load(std::memory_order_relaxed); }
    void SetDataModified(bool modified) { m_modified.store(modified, std::memory_order_relaxed); }
    [[nodiscard]] uint64_t GetPointsAdded() const { return m_pointsAdded.load(std::memory_order_relaxed); }
    [[nodiscard]] int64_t GetIndexBase() const { return m_indexBase; }

private:
    static bool Earlier(const T* a, const T* b)
    {
        if (!a || !b)
            return a && !b;
        const double x = a->m_timestamp.m_dt;
        const double y = b->m_timestamp.m_dt;
        if (std::isnan(x) || std::isnan(y))
            return !std::isnan(x) && std::isnan(y);
        return x < y;
    }

    // Points read from a file live in blocks, one allocation per block; the blocks grow geometrically, so a
    // damaged count cannot allocate much more than the points actually read.
    bool ReadPoints(CArchive& ar, int32_t count)
    {
        size_t remaining = static_cast<size_t>(count);
        size_t blockSize = kFirstBlock;
        while (remaining > 0)
        {
            const size_t size = std::min(blockSize, remaining);
            auto block = std::make_unique<T[]>(size);
            m_points.reserve(m_points.size() + size);
            T* points = block.get();
            m_blocks.push_back({std::move(block), size});
            for (size_t i = 0; i < size; ++i)
            {
                if (!points[i].Serialize(ar))
                    return false;
                m_points.push_back(points + i);
            }
            remaining -= size;
            blockSize *= 2;
        }
        return true;
    }

    [[nodiscard]] bool InBlock(const T* point) const
    {
        return std::any_of(m_blocks.begin(), m_blocks.end(),
                           [point](const SBlock& b)
                           { return point >= b.points.get() && point < b.points.get() + b.size; });
    }

    // Deletes the points from the last one down to `from`; points of blocks go with their block.
    void DeletePoints(size_t from)
    {
        for (size_t i = m_points.size(); i > from && m_ownedSingly > 0; --i)
        {
            T* point = m_points[i - 1];
            if (point && !InBlock(point))
            {
                delete point;
                --m_ownedSingly;
            }
        }
        m_points.resize(from);
    }

    struct SBlock
    {
        std::unique_ptr<T[]> points;
        size_t size = 0;
    };
    static constexpr size_t kFirstBlock = 1024;

    // Raised by every AddPoint, never by reading: a view reloads the whole set once it is not 0.
    std::atomic<uint64_t> m_pointsAdded{0};
    std::atomic<bool> m_modified{false};
    std::vector<T*> m_points;
    // The absolute position of the first point held; kept from the file and written back unchanged.
    int64_t m_indexBase = 0;
    std::vector<SBlock> m_blocks;
    // Points that AddPoint handed over one by one, as opposed to those of the blocks.
    size_t m_ownedSingly = 0;
};
