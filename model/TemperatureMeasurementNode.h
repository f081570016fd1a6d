#pragma once

#include "model/MeasurementDataSet.h"
#include "model/MeasurementNode.h"
#include "model/MeasurementPoint.h"

// A temperature measurement: its levels in degrees C, the unit it is shown in, and its readings.
class CTemperatureMeasurementNode : public CMeasurementNode,
                                    public CImplMeasurementDataSet<CTemperatureDataPoint>
{
public:
    CTemperatureMeasurementNode();

    [[nodiscard]] CMeasurementNode* Clone() const override;
    [[nodiscard]] bool IsModified() override;
    // The node record followed by the data set.
    bool Serialize(CArchive& ar) override;
    // The node's attributes and "Unit", an element "alarm" with the levels, then the data set's "data".
    int SerializeXml(stdex::xml::CSerialize* cursor) override;

    [[nodiscard]] virtual int32_t GetUnit() const { return m_unit; }
    virtual void SetUnit(int32_t unitId);
    // The stored temperature of a point; -1.0 when there is none.
    [[nodiscard]] virtual double GetValue(int index) const;

    [[nodiscard]] double GetAlarmLow() const { return m_alarmLow; }
    [[nodiscard]] double GetAlarmHigh() const { return m_alarmHigh; }
    [[nodiscard]] double GetWarningLow() const { return m_warningLow; }
    [[nodiscard]] double GetWarningHigh() const { return m_warningHigh; }
    void SetAlarmLow(double level) { SetLevel(m_alarmLow, level); }
    void SetAlarmHigh(double level) { SetLevel(m_alarmHigh, level); }
    void SetWarningLow(double level) { SetLevel(m_warningLow, level); }
    void SetWarningHigh(double level) { SetLevel(m_warningHigh, level); }

protected:
    bool SerializeRecord(CArchive& ar, int depth) override;

private:
    void SetLevel(double& field, double level);

    double m_alarmLow = LEVEL_NOT_SET;
    double m_alarmHigh = LEVEL_NOT_SET;
    double m_warningLow = 60.0;
    double m_warningHigh = 80.0;
    int32_t m_unit = 1;
};
