/*
 * Converts between text lines and records, and checks device addresses. ParseLine cuts a data line
 * into words with NextWord and converts each number with ReadWhole, which ParseAddress also uses
 * for the port. Input that does not fit gives an empty optional, not a default value.
 */
#include "drivers/instrumentr4/Protocol.h"

#include <arpa/inet.h>

#include <charconv>
#include <cmath>
#include <cstdio>

namespace instrumentr4
{

namespace
{

// The next blank-separated word of the text, taken from its front.
std::string_view NextWord(std::string_view& text)
{
    const size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos)
    {
        text = {};
        return {};
    }
    text.remove_prefix(start);
    const size_t end = text.find(' ');
    const std::string_view word = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end);
    return word;
}

template <class T>
bool ReadWhole(std::string_view word, T& value)
{
    // from_chars stops at the first character that does not fit, so the end is compared too: "12x"
    // is refused, not read as 12.
    const char* last = word.data() + word.size();
    const auto [end, error] = std::from_chars(word.data(), last, value);
    return error == std::errc() && end == last && !word.empty();
}

} // namespace

std::optional<SRecord> ParseLine(std::string_view line)
{
    if (line.size() > kMaxLine)
        return std::nullopt;
    // The text is kept with its inner blanks; "S " gives an empty status, and a bare "S" falls
    // through and is refused.
    if (line.size() >= 2 && line.substr(0, 2) == "S ")
    {
        SRecord record;
        record.kind = SRecord::Kind::Status;
        record.text = std::string(line.substr(2));
        return record;
    }
    std::string_view rest = line;
    if (NextWord(rest) != "D")
        return std::nullopt;
    SRecord record;
    // The tests run left to right, each taking one word: "D 3 0 1.5" gives channel 3, flag 0 and
    // value 1.5, and a fifth word refuses the line.
    if (!ReadWhole(NextWord(rest), record.channel) || !ReadWhole(NextWord(rest), record.flag) ||
        !ReadWhole(NextWord(rest), record.value) || !NextWord(rest).empty())
        return std::nullopt;
    // A value that is not a finite number is no reading.
    if (!std::isfinite(record.value))
        return std::nullopt;
    return record;
}

std::string DataLine(int channel, int flag, double value)
{
    // At most 26 characters precede the value and its shortest form needs at most 24, so 64
    // suffice.
    char buffer[64];
    char* end = buffer + sizeof(buffer);
    char* p = buffer;
    p += std::snprintf(p, static_cast<size_t>(end - p), "D %d %d ", channel, flag);
    p = std::to_chars(p, end, value).ptr;
    return std::string(buffer, p) + "\n";
}

std::string StatusLine(std::string_view text)
{
    return "S " + std::string(text) + "\n";
}

std::optional<SAddress> ParseAddress(std::string_view text, int defaultPort)
{
    SAddress address;
    address.port = defaultPort;
    const size_t colon = text.find(':');
    if (colon != std::string_view::npos)
    {
        if (!ReadWhole(text.substr(colon + 1), address.port) || address.port < 1 || address.port > 65535)
            return std::nullopt;
        text = text.substr(0, colon);
    }
    address.host = std::string(text);
    in_addr parsed{};
    if (::inet_pton(AF_INET, address.host.c_str(), &parsed) != 1)
        return std::nullopt;
    return address;
}

} // namespace instrumentr4
