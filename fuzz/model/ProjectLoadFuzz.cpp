// Project files from outside: reading any bytes fails or succeeds cleanly, and a project that was read saves
// in a form that reads back. A second round gives the same bytes again (the first may still change: a name
// cut at a NUL is stored empty, and an empty stored name reads back as the default).
#include "model/Project.h"
#include "platform/base/Archive.h"
#include "platform/base/File.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{

// The bytes of the project read from `data`, or nothing when it does not read.
bool ReadAndSave(const std::vector<uint8_t>& data, std::vector<uint8_t>& saved)
{
    const CRefPtr<CProject> project = new CProject();
    try
    {
        CMemFile in(data.data(), data.size());
        if (!project->Read(in))
            return false;
    }
    catch (...)
    {
        return false;
    }
    CMemFile out;
    CArchive ar(out, CArchive::store, 4096);
    if (!project->Serialize(ar))
        std::abort();
    ar.Close();
    saved = out.GetData();
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> first;
    if (!ReadAndSave(std::vector<uint8_t>(data, data + size), first))
        return 0;
    std::vector<uint8_t> second;
    std::vector<uint8_t> third;
    if (!ReadAndSave(first, second) || !ReadAndSave(second, third) || third != second)
        std::abort();
    return 0;
}
