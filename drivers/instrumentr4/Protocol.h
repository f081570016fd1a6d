#pragma once

#include <optional>
#include <string>
#include <string_view>

// The R4 device's line protocol over TCP. The device sends one record a line, ended by "\n" (a "\r" before
// it is dropped), at most kMaxLine bytes:
//   "D <channel> <flag> <value>"  one value of a channel; flag 0 marks the first channel of a new sweep
//   "S <text>"                    a status text of the device, UTF-8
// Numbers are written as the C locale does. Any other line, and a line that is too long, is skipped.
namespace instrumentr4
{

constexpr size_t kMaxLine = 512;

struct SRecord
{
    enum class Kind
    {
        Data,
        Status
    } kind = Kind::Data;
    int channel = 0;
    int flag = 0;
    double value = 0.0;
    std::string text;
};

// The record of one line without its end; nothing for a line that is not one.
[[nodiscard]] std::optional<SRecord> ParseLine(std::string_view line);
[[nodiscard]] std::string DataLine(int channel, int flag, double value);
[[nodiscard]] std::string StatusLine(std::string_view text);

// "a.b.c.d" or "a.b.c.d:port" (IPv4 numbers only, never a name to look up); nothing when it is neither.
struct SAddress
{
    std::string host;
    int port = 0;
};
[[nodiscard]] std::optional<SAddress> ParseAddress(std::string_view text, int defaultPort);

} // namespace instrumentr4
