/*
 * Holds text as UTF-16 or 8-bit units on top of the standard strings, with UTF-8 as the bridge
 * between the two classes, and formats it printf-style from typed arguments. A format call turns
 * each argument into a tagged FormatArg through the MakeFormatArg overloads, collects them in a
 * local array and passes array and count to FormatArgs, whose result replaces or extends the text.
 * The views and pointers collected on the way borrow from the arguments, so those must stay alive
 * and unchanged until FormatArgs returns.
 */
#pragma once

#include "platform/base/Types.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

class CString;
class CStringA;

namespace platform
{

// One argument of CString::Format, taken by type so that no C varargs are involved.
struct FormatArg
{
    // Records which kind of argument was stored; the original type and its width are not kept.
    enum class Kind
    {
        Signed,
        Unsigned,
        Double,
        Char,
        Wide,
        Narrow,
        Pointer
    };
    Kind kind = Kind::Signed;
    long long i = 0;
    unsigned long long u = 0;
    double d = 0.0;
    const void* p = nullptr;
    // Neither view owns its characters or promises a closing NUL, so the length must come from the
    // view.
    std::u16string_view wide;
    std::string_view narrow;
};

// The high and low ranges do not overlap, so one unit can be classed without its neighbours:
// U+1F600 is stored as D83D DE00, the first high and the second low.
constexpr bool IsHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

constexpr bool IsLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Appends the UTF-8 form of the text; a lone surrogate becomes U+FFFD.
void AppendUtf16AsUtf8(std::string& out, std::u16string_view text);

// Formats by the Windows wide printf rules (%s wide, %S narrow), always in the C locale.
std::u16string FormatArgs(std::u16string_view format, const FormatArg* args, std::size_t count);

// These plain overloads win over the template below when both match equally well, which is how
// string literals, const pointers and both string classes get here.
FormatArg MakeFormatArg(const char16_t* value);
FormatArg MakeFormatArg(const char* value);
FormatArg MakeFormatArg(const CString& value);
FormatArg MakeFormatArg(const CStringA& value);

template <class T>
FormatArg MakeFormatArg(const T& value)
{
    using Pointee = std::remove_cv_t<std::remove_pointer_t<T>>;
    FormatArg a;
    // A pointer to non-const characters matches the template better than the plain overloads, so
    // it is recast here and sent on to them as text.
    if constexpr (std::is_pointer_v<T> && std::is_same_v<Pointee, char16_t>)
    {
        return MakeFormatArg(static_cast<const char16_t*>(value));
    }
    else if constexpr (std::is_pointer_v<T> && std::is_same_v<Pointee, char>)
    {
        return MakeFormatArg(static_cast<const char*>(value));
    }
    else if constexpr (std::is_same_v<T, bool>)
    {
        // bool has to be tested before the integral branches, because it is an integral type as
        // well.
        a.kind = FormatArg::Kind::Signed;
        a.i = value ? 1 : 0;
    }
    else if constexpr (std::is_same_v<T, char> || std::is_same_v<T, char16_t> ||
                       std::is_same_v<T, char32_t> || std::is_same_v<T, wchar_t>)
    {
        // Character types are integral too, so this test must also stay ahead of the integer
        // branches or they would lose their Char tag.
        a.kind = FormatArg::Kind::Char;
        a.i = static_cast<long long>(value);
        a.u = static_cast<unsigned long long>(value);
    }
    else if constexpr (std::is_enum_v<T>)
    {
        a.kind = FormatArg::Kind::Signed;
        a.i = static_cast<long long>(value);
        a.u = static_cast<unsigned long long>(value);
    }
    else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>)
    {
        a.kind = FormatArg::Kind::Signed;
        a.i = value;
        // Signed values are widened to 64 bits in both fields: an int of -1 gives i = -1 and u =
        // 0xFFFFFFFFFFFFFFFF, not 0xFFFFFFFF.
        a.u = static_cast<unsigned long long>(value);
    }
    else if constexpr (std::is_integral_v<T>)
    {
        a.kind = FormatArg::Kind::Unsigned;
        a.u = value;
        a.i = static_cast<long long>(value);
    }
    else if constexpr (std::is_floating_point_v<T>)
    {
        a.kind = FormatArg::Kind::Double;
        a.d = static_cast<double>(value);
    }
    else if constexpr (std::is_convertible_v<const T&, std::u16string_view>)
    {
        a.kind = FormatArg::Kind::Wide;
        // This is the address of the string object itself, while the view refers to its
        // characters.
        a.p = &value;
        a.wide = std::u16string_view(value);
    }
    else if constexpr (std::is_convertible_v<const T&, std::string_view>)
    {
        a.kind = FormatArg::Kind::Narrow;
        a.p = &value;
        a.narrow = std::string_view(value);
    }
    else if constexpr (std::is_pointer_v<T>)
    {
        // Takes the pointers left over from the text branches; a wchar_t pointer also ends up
        // here, as an address and not as text.
        a.kind = FormatArg::Kind::Pointer;
        a.p = static_cast<const void*>(value);
    }
    else
    {
        // The condition depends on T, so it fails only when this branch is instantiated; a plain
        // false could reject the template outright.
        static_assert(sizeof(T) == 0, "type not accepted by CString::Format");
    }
    return a;
}

} // namespace platform

// Text of UTF-16 code units, in the shape of the framework's wide string.
class CString
{
public:
    CString() = default;
    CString(const char16_t* text);
    CString(const char16_t* text, int length);
    CString(std::u16string text)
        : m_text(std::move(text))
    {
    }
    CString(std::u16string_view text)
        : m_text(text)
    {
    }
    // Explicit, so that a single unit does not silently turn into a string where a CString is
    // expected.
    explicit CString(char16_t ch, int repeat = 1);

    [[nodiscard]] static CString FromUtf8(std::string_view utf8);
    [[nodiscard]] std::string ToUtf8() const;

    // Counts UTF-16 units, not characters, so U+1F600 adds 2.
    int GetLength() const { return static_cast<int>(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }

    char16_t GetAt(int index) const;
    void SetAt(int index, char16_t ch);
    char16_t operator[](int index) const { return GetAt(index); }

    const char16_t* GetString() const { return m_text.c_str(); }
    operator const char16_t*() const { return m_text.c_str(); }
    const std::u16string& Str() const { return m_text; }
    std::u16string_view View() const { return m_text; }

    // A writable buffer of at least minLength units; ReleaseBuffer(-1) cuts at the first NUL.
    char16_t* GetBuffer(int minLength = 0);
    // Call this after writing through the GetBuffer pointer and before using the string again,
    // because such writes cannot change the size that GetLength and IsEmpty read. Pass the length
    // explicitly if the data may contain NULs.
    void ReleaseBuffer(int newLength = -1);

    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;
    CString SpanIncluding(const char16_t* chars) const;
    CString SpanExcluding(const char16_t* chars) const;

    int Find(char16_t ch, int start = 0) const;
    int Find(const char16_t* sub, int start = 0) const;
    int ReverseFind(char16_t ch) const;
    int FindOneOf(const char16_t* chars) const;

    int Replace(char16_t from, char16_t to);
    int Replace(const char16_t* from, const char16_t* to);
    int Remove(char16_t ch);
    int Insert(int index, char16_t ch);
    int Insert(int index, const char16_t* text);
    int Delete(int index, int count = 1);

    CString& Trim();
    CString& Trim(char16_t ch);
    CString& Trim(const char16_t* chars);
    CString& TrimLeft();
    CString& TrimLeft(char16_t ch);
    CString& TrimLeft(const char16_t* chars);
    CString& TrimRight();
    CString& TrimRight(char16_t ch);
    CString& TrimRight(const char16_t* chars);

    // ASCII letters only.
    CString& MakeLower();
    CString& MakeUpper();
    CString& MakeReverse();

    // Ordinal by UTF-16 unit: <0, 0, >0.
    int Compare(const char16_t* other) const;
    // Folds ASCII letters only.
    int CompareNoCase(const char16_t* other) const;

    // Next token after start, skipping leading delimiters; start becomes -1 at the end.
    CString Tokenize(const char16_t* delimiters, int& start) const;

    template <class... Args>
    void Format(const char16_t* format, const Args&... args);
    template <class... Args>
    void AppendFormat(const char16_t* format, const Args&... args);

    CString& operator+=(const CString& other);
    CString& operator+=(const char16_t* other);
    CString& operator+=(char16_t ch);

    friend bool operator==(const CString& a, const CString& b) { return a.m_text == b.m_text; }
    // CString converts both to and from a character pointer, so without these exact overloads
    // comparing with a literal would be ambiguous.
    friend bool operator==(const CString& a, const char16_t* b) { return a.Compare(b) == 0; }
    friend bool operator==(const char16_t* a, const CString& b) { return b.Compare(a) == 0; }
    friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
    friend bool operator!=(const CString& a, const char16_t* b) { return !(a == b); }
    friend bool operator!=(const char16_t* a, const CString& b) { return !(a == b); }
    // Orders by unit value, with a prefix before the longer text: "Z" (0x5A) comes before "a"
    // (0x61), and U+1F600, starting with D83D, comes before U+FF5E.
    friend bool operator<(const CString& a, const CString& b) { return a.m_text < b.m_text; }
    friend bool operator>(const CString& a, const CString& b) { return b.m_text < a.m_text; }
    friend bool operator<=(const CString& a, const CString& b) { return !(b.m_text < a.m_text); }
    friend bool operator>=(const CString& a, const CString& b) { return !(a.m_text < b.m_text); }

private:
    std::u16string m_text;
};

CString operator+(const CString& a, const CString& b);
CString operator+(const CString& a, const char16_t* b);
CString operator+(const char16_t* a, const CString& b);
// Without this overload, adding a unit would still compile as pointer arithmetic through the
// implicit pointer conversion: s + u'A' would be an address 65 units past the start.
CString operator+(const CString& a, char16_t b);
CString operator+(char16_t a, const CString& b);

template <class... Args>
void CString::Format(const char16_t* format, const Args&... args)
{
    // The extra empty element keeps the array size above zero when there are no arguments; the
    // count passed on leaves it out.
    const platform::FormatArg list[sizeof...(Args) + 1] = {platform::MakeFormatArg(args)..., {}};
    // The new text is complete before m_text is assigned, so the string may be its own argument:
    // with s holding "ab", s.Format(u"%s-%d", s, 7) gives "ab-7". A null format is passed on as an
    // empty one.
    m_text = platform::FormatArgs(format ? std::u16string_view(format) : std::u16string_view(), list,
                                  sizeof...(Args));
}

template <class... Args>
void CString::AppendFormat(const char16_t* format, const Args&... args)
{
    const platform::FormatArg list[sizeof...(Args) + 1] = {platform::MakeFormatArg(args)..., {}};
    // Here too m_text grows only after formatting has finished, so its old content can be used as
    // an argument.
    m_text += platform::FormatArgs(format ? std::u16string_view(format) : std::u16string_view(), list,
                                   sizeof...(Args));
}

template <>
struct std::hash<CString>
{
    // Hashes the same text that operator== compares, so equal strings get equal hashes, as
    // unordered containers require.
    std::size_t operator()(const CString& s) const noexcept { return std::hash<std::u16string>()(s.Str()); }
};

// 8-bit text (UTF-8 where it meets CString).
class CStringA
{
public:
    CStringA() = default;
    // Null becomes empty text, since building a std::string from a null pointer is undefined.
    CStringA(const char* text)
        : m_text(text ? text : "")
    {
    }
    CStringA(std::string text)
        : m_text(std::move(text))
    {
    }
    CStringA(std::string_view text)
        : m_text(text)
    {
    }
    explicit CStringA(const CString& text)
        : m_text(text.ToUtf8())
    {
    }

    // Counts bytes, so the same text can be longer here than in a CString: U+00E9 is one unit
    // there and two bytes in UTF-8.
    int GetLength() const { return static_cast<int>(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }
    const char* GetString() const { return m_text.c_str(); }
    operator const char*() const { return m_text.c_str(); }
    const std::string& Str() const { return m_text; }
    CString ToCString() const { return CString::FromUtf8(m_text); }

    CStringA& operator+=(const CStringA& other)
    {
        m_text += other.m_text;
        return *this;
    }
    friend bool operator==(const CStringA& a, const CStringA& b) { return a.m_text == b.m_text; }
    friend bool operator!=(const CStringA& a, const CStringA& b) { return a.m_text != b.m_text; }
    // Bytes compare as unsigned, which for UTF-8 follows code point order. It can differ from
    // CString's order: U+FF5E (EF...) comes before U+1F600 (F0...) here.
    friend bool operator<(const CStringA& a, const CStringA& b) { return a.m_text < b.m_text; }

private:
    std::string m_text;
};
