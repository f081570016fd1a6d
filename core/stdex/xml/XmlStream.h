#pragma once

#include "core/stdex/stream/Stream.h"

#include "platform/base/String.h"

namespace stdex::xml
{

// The text adapter between the writer or reader and a byte stream; text is UTF-8 without a byte-order
// mark. A failed write is remembered.
class xmlstream : public stream::iostream
{
public:
    static constexpr int ModeRead = 1;
    static constexpr int ModeWrite = 2;
    static constexpr int EncodingUtf8 = 1;

    explicit xmlstream(::stdex::stream::istream& input);
    explicit xmlstream(::stdex::stream::ostream& output);

    bool Close() override;
    [[nodiscard]] bool HasMore() const override;
    [[nodiscard]] int32_t Peek(void* buffer, const int32_t& count) override;
    [[nodiscard]] int32_t Read(void* buffer, const int32_t& count) override;
    [[nodiscard]] int32_t Write(const void* buffer, const int32_t& count) override;

    // Writes the text as UTF-8; false when the stream took less.
    bool WriteText(const CString& text);
    bool WriteText(const char16_t* text) { return WriteText(CString(text)); }
    // Two blanks for each level of depth.
    bool WriteIndent();
    void Indent() { ++m_depth; }
    void Outdent()
    {
        if (m_depth > 0)
            --m_depth;
    }

    [[nodiscard]] int GetMode() const { return m_mode; }
    [[nodiscard]] int GetEncoding() const { return EncodingUtf8; }
    [[nodiscard]] bool Failed() const { return m_failed; }

private:
    int m_mode;
    int m_depth = 0;
    bool m_failed = false;
    ::stdex::stream::istream* m_input = nullptr;
    ::stdex::stream::ostream* m_output = nullptr;
};

} // namespace stdex::xml
