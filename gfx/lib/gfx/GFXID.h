#pragma once

#include <compare>
#include <cstdint>

namespace lib::gfx
{

// Resource kinds; the top byte of an id carries the kind.
enum class GFXKind : int
{
    Brush = 0,
    Font = 1,
    Pen = 2,
};

// 64-bit id of a drawing resource; (-1, -1) is no id.
class CGFXID
{
public:
    static constexpr std::uint64_t None = ~std::uint64_t{0};

    CGFXID() = default;
    CGFXID(std::uint32_t low, std::uint32_t high) { Set(low, high); }
    explicit CGFXID(std::uint64_t value)
        : m_low(static_cast<std::uint32_t>(value))
        , m_high(static_cast<std::uint32_t>(value >> 32))
    {
    }
    CGFXID(const CGFXID&) = default;
    CGFXID& operator=(const CGFXID&) = default;
    virtual ~CGFXID() { Reset(); }

    [[nodiscard]] std::uint64_t Get() const { return (std::uint64_t{m_high} << 32) | m_low; }
    [[nodiscard]] std::uint32_t GetLow() const { return m_low; }
    [[nodiscard]] std::uint32_t GetHigh() const { return m_high; }
    [[nodiscard]] bool IsSet() const { return Get() != None; }
    // The kind byte of the id: 0 brush, 1 font, 2 pen (anything else is no known kind).
    [[nodiscard]] int GetKind() const { return static_cast<int>(m_high >> 24); }

    void Set(std::uint32_t low, std::uint32_t high)
    {
        m_low = low;
        m_high = high;
    }
    void Reset() { Set(~0u, ~0u); }

    // The decimal text of an unsigned 64-bit id; false (and no change) for
    // anything else, a sign, a fraction or a value that does not fit.
    [[nodiscard]] static bool ParseDecimal(const char16_t* text, std::uint64_t& value);

    // A fresh random id whose top byte is the kind. Uniqueness within a manager
    // is the manager's job (it draws again on a collision).
    [[nodiscard]] static CGFXID NewId(int kind);

    friend bool operator==(const CGFXID& a, const CGFXID& b) { return a.Get() == b.Get(); }
    friend std::strong_ordering operator<=>(const CGFXID& a, const CGFXID& b) { return a.Get() <=> b.Get(); }

private:
    std::uint32_t m_low = ~0u;
    std::uint32_t m_high = ~0u;
};

} // namespace lib::gfx
