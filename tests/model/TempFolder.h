/*
 * Makes a randomly named folder below the system's temp directory on construction and deletes it
 * with its whole content on destruction, so a test's files live as long as the object. Paths are
 * built from names relative to that folder, while the two byte helpers are static and take a full
 * path.
 */
#pragma once

#include "platform/base/String.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

// A folder of its own for each test, removed at the end.
class CTempFolder
{
public:
    CTempFolder()
    {
        std::random_device random;
        m_path = std::filesystem::temp_directory_path() / ("ondalis-model-" + std::to_string(random()));
        std::filesystem::create_directories(m_path);
    }
    ~CTempFolder()
    {
        // With an error_code, remove_all reports a failed delete there instead of throwing a
        // filesystem_error, which would end the program if it left the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    // A copy would hold the same path, and the first of the two destroyed would delete the folder
    // under the other.
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    std::filesystem::path Path(const std::string& name) const { return m_path / name; }
    CString CPath(const std::string& name) const { return CString::FromUtf8(Path(name).string()); }
    const std::filesystem::path& Root() const { return m_path; }

    static void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    static std::vector<uint8_t> ReadBytes(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::filesystem::path m_path;
};
