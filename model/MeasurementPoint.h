#pragma once

#include "core/stdex/xml/ISerialize.h"
#include "platform/base/OleDateTime.h"
#include "platform/base/String.h"

#include <cstdint>

class CArchive;

// Base of every data point: the time of the reading. Values are held in the base units (g, mm/s and um, all
// rms; degrees C) and converted only for display. The XML form comes from the ISerialize base; the archive
// form is Serialize(CArchive&).
class CMeasurementPoint : public stdex::xml::ISerialize
{
public:
    using stdex::xml::ISerialize::Serialize;

    CMeasurementPoint() = default;
    explicit CMeasurementPoint(const COleDateTime& timestamp)
        : m_timestamp(timestamp)
    {
    }

    // The timestamp's archive form. A timestamp read as invalid becomes the time of reading; a date that is
    // not a finite number makes the read fail.
    bool Serialize(CArchive& ar);
    [[nodiscard]] CString FormatTimestamp() const;

    // The XML form: storing, a new element "mpoint" under the current element; loading, the current element
    // is the point's own.
    int Serialize(stdex::xml::CSerialize* cursor) override;
    // The point's attributes and child elements on the current element.
    virtual int SerializeXmlAttributes(stdex::xml::CSerialize* cursor);

    COleDateTime m_timestamp;
};

// Acceleration, velocity and displacement of one reading.
class CVibrationMeasurement : public stdex::xml::ISerialize
{
public:
    using stdex::xml::ISerialize::Serialize;

    void Serialize(CArchive& ar);
    // An element "VIBMeasurment" under the current element with "a", "s" and "d".
    int Serialize(stdex::xml::CSerialize* cursor) override;

    double m_acceleration = 0.0;
    double m_velocity = 0.0;
    double m_displacement = 0.0;
};

class CVibDataPoint final : public CMeasurementPoint
{
public:
    using CMeasurementPoint::Serialize;
    CVibDataPoint() = default;
    CVibDataPoint(const COleDateTime& timestamp, double acceleration, double velocity, double displacement)
        : CMeasurementPoint(timestamp)
        , m_acceleration(acceleration)
        , m_velocity(velocity)
        , m_displacement(displacement)
    {
    }

    bool Serialize(CArchive& ar);
    int SerializeXmlAttributes(stdex::xml::CSerialize* cursor) override;
    // The stored value of the unit's quantity times the unit's factor; the acceleration for other quantities.
    [[nodiscard]] double GetValue(int32_t unitId) const;
    [[nodiscard]] CString FormatValue(int32_t unitId) const;

    double m_acceleration = 0.0;
    double m_velocity = 0.0;
    double m_displacement = 0.0;
};

class CTemperatureDataPoint final : public CMeasurementPoint
{
public:
    using CMeasurementPoint::Serialize;
    CTemperatureDataPoint() = default;
    CTemperatureDataPoint(const COleDateTime& timestamp, double temperature)
        : CMeasurementPoint(timestamp)
        , m_temperature(temperature)
    {
    }

    bool Serialize(CArchive& ar);
    int SerializeXmlAttributes(stdex::xml::CSerialize* cursor) override;
    [[nodiscard]] CString FormatValue(int32_t unitId) const;

    double m_temperature = 0.0;
};

// One balancing run.
class CBalanceDataPoint final : public CMeasurementPoint
{
public:
    using CMeasurementPoint::Serialize;
    CBalanceDataPoint() = default;

    bool Serialize(CArchive& ar);
    int SerializeXmlAttributes(stdex::xml::CSerialize* cursor) override;

    CVibrationMeasurement m_initial;
    CVibrationMeasurement m_trial1;
    CVibrationMeasurement m_trial2;
    CVibrationMeasurement m_trial3;
    CVibrationMeasurement m_final;
    double m_frequency = 0.0;
    double m_trialWeight = 0.0;
    double m_shaftDiameter = 0.0;
    double m_weight = 0.0;
    double m_angle = 0.0;
    double m_improvement = 0.0;
    int32_t m_position = 0;
    int32_t m_binNumber = 0;
    double m_frequencyRange = 0.0;
};
