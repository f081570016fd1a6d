#pragma once

#include "platform/base/OleDateTime.h"
#include "platform/base/String.h"

#include <cstdint>
#include <vector>

class CMeasurementGroupNode;
class CMeasurementNode;
class CProject;

struct MeasurementValueEntry
{
    double value = 0.0;
    int32_t key = 0;
};

// One downloaded reading of one kind and storage slot. Its values sit at fixed positions (vibration: 0
// acceleration, 1 velocity, 2 displacement, 3 bearing condition; temperature: 0; balancing: 0 to 23), each
// written entry keyed by its position; positions nobody wrote hold 0.0 with key 0.
class CMeasurmentData
{
public:
    // Positions of this and more are stored at position 4.
    static constexpr int kFoldedIndex = 1000;

    CMeasurmentData();
    virtual ~CMeasurmentData() = default;

    virtual void SetValue(int index, double value);
    void SetValueAt(double value, int index);
    // -1.0 past the end.
    [[nodiscard]] double GetValueAt(int index) const;
    // A key above 4095 is a unit code and reads the position of its quantity; -1.0 when no entry has the key.
    [[nodiscard]] double GetValueByKey(int key) const;
    // Overwrites the entry of exactly that key, else appends one.
    void SetValueByKey(double value, int key);
    [[nodiscard]] int GetValueCount() const { return static_cast<int>(m_values.size()); }

    // Files the reading into the project (the application's current one, or null): a data point of its
    // target, or a new balancing report. False for an unknown kind and for a measurement reading without a
    // target; true otherwise, also when nothing was filed. Appends and sorts hold the project's lock.
    bool Commit(CProject* project);

    int32_t m_kind = 0;
    // The moment the first value arrived.
    COleDateTime m_timestamp;
    int32_t m_slot = 0;
    std::vector<MeasurementValueEntry> m_values;
    // Where the reading is to be filed; not a counted reference.
    CMeasurementNode* m_target = nullptr;
};

// The name of the next balancing report under the group: one more than the highest number in brackets.
[[nodiscard]] CString GetNextBalancingReportName(const CMeasurementGroupNode* group);
