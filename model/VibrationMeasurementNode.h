#pragma once

#include "model/MeasurementDataSet.h"
#include "model/MeasurementNode.h"
#include "model/MeasurementPoint.h"

enum MeasurementType : int32_t
{
    MEASUREMENT_BEARING_CONDITION = 0,
    MEASUREMENT_STANDARD = 1,
};

enum MeasurementDirection : int32_t
{
    DIRECTION_FREE = 0,
    DIRECTION_AXIAL = 1,
    DIRECTION_HORIZONTAL = 2,
    DIRECTION_VERTICAL = 3,
};

// A vibration measurement: levels in its own unit, the unit that decides the shown quantity, its measurement
// type and direction, and its readings.
class CVibrationMeasurementNode : public CMeasurementNode, public CImplMeasurementDataSet<CVibDataPoint>
{
public:
    CVibrationMeasurementNode();

    [[nodiscard]] CMeasurementNode* Clone() const override;
    [[nodiscard]] bool IsModified() override;
    // The node record followed by the data set.
    bool Serialize(CArchive& ar) override;
    // The node's attributes, "unit", "tupe" (the measurement type) and "direction", an element "alarm" with
    // the levels, then the data set's "data".
    int SerializeXml(stdex::xml::CSerialize* cursor) override;

    [[nodiscard]] virtual CString GetUnitText() const;
    [[nodiscard]] virtual int32_t GetUnit() const { return m_unit; }
    virtual void SetUnit(int32_t unitId);
    // The stored value of the unit's quantity, not scaled; -1.0 when there is none.
    [[nodiscard]] virtual double GetValue(int index) const;
    [[nodiscard]] virtual bool IsBearingCondition() const
    {
        return m_measurementType == MEASUREMENT_BEARING_CONDITION;
    }
    [[nodiscard]] virtual bool IsStandard() const { return m_measurementType == MEASUREMENT_STANDARD; }
    [[nodiscard]] CString GetDirectionText() const;

    [[nodiscard]] double GetWarning() const { return m_warning; }
    [[nodiscard]] double GetWorn() const { return m_worn; }
    [[nodiscard]] double GetAlarm() const { return m_alarm; }
    void SetWarning(double level) { SetField(m_warning, level); }
    void SetWorn(double level) { SetField(m_worn, level); }
    void SetAlarm(double level) { SetField(m_alarm, level); }
    [[nodiscard]] int32_t GetMeasurementType() const { return m_measurementType; }
    void SetMeasurementType(int32_t type) { SetField(m_measurementType, type); }
    [[nodiscard]] int32_t GetDirection() const { return m_direction; }
    void SetDirection(int32_t direction) { SetField(m_direction, direction); }

    // The direction that a name of the form before directions were stored stands for.
    [[nodiscard]] static int32_t DirectionFromName(const CString& name);

protected:
    bool SerializeRecord(CArchive& ar, int depth) override;

private:
    template <class V>
    void SetField(V& field, V value)
    {
        if (field == value)
            return;
        field = value;
        SetModifiedFlag(true);
    }

    double m_warning = 3.0;
    double m_worn = 5.0;
    double m_alarm = 7.0;
    int32_t m_unit = 0x2102;
    int32_t m_measurementType = MEASUREMENT_STANDARD;
    int32_t m_direction = DIRECTION_FREE;
};
