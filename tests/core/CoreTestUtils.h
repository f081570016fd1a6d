/*
 * Gives the tests scratch space on disk: a folder that lives as long as its object, and helpers
 * that write and read whole files in binary, so bytes come back unchanged. Copying is deleted
 * because two owners would each remove the same folder.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "platform/base/String.h"

namespace coretest
{

// A fresh folder per test, removed afterwards.
class CTempFolder
{
public:
    CTempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "ondalis-core-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so the path is stored after the call; on
        // failure it stays empty.
        if (mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~CTempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::string File(const std::string& name) const { return (m_path / name).string(); }
    CString FileC(const std::string& name) const { return CString::FromUtf8(File(name)); }

private:
    std::filesystem::path m_path;
};

inline void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

inline std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace coretest
