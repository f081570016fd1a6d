/*
 * Round-trips a translation file through the controller: the input is written to the scratch
 * folder, loaded, exported beside it and loaded into a second controller. The two controllers are
 * then compared language by language and text by text. Both file names are fixed, so each input
 * overwrites the files of the one before.
 */
#include "core/lib/translate/TranslateController.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace
{

// One scratch folder per run: the loader reads files by path.
const std::string& ScratchFolder()
{
    static const std::string folder = []
    {
        std::string pattern = "/tmp/ondalis-fuzz-translate-XXXXXX";
        if (!mkdtemp(pattern.data()))
            std::abort();
        return pattern;
    }();
    return folder;
}

bool WriteFile(const std::string& path, const uint8_t* data, size_t size)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(data, 1, size, file) == size;
    // fclose stands first so that the file is closed even after a short write; it also reports
    // data that could not be flushed.
    return std::fclose(file) == 0 && written;
}

} // namespace

// Loads any bytes as a translation file; what loads must export and load again alike.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input = ScratchFolder() + "/input.xml";
    if (!WriteFile(input, data, size))
        return 0;
    lib::translate::CTranslateController controller;
    if (!controller.Load(CString::FromUtf8(input)))
        return 0;

    const CString exported = CString::FromUtf8(ScratchFolder() + "/exported.xml");
    if (!controller.Export(exported)) // an image too large to encode fails the export
        return 0;
    lib::translate::CTranslateController again;
    if (!again.Load(exported) || again.GetLanguages().size() != controller.GetLanguages().size())
        __builtin_trap();
    for (std::size_t i = 0; i < controller.GetLanguages().size(); ++i)
    {
        const auto& a = controller.GetLanguages()[i];
        const auto& b = again.GetLanguages()[i];
        if (a->GetName() != b->GetName() || a->GetItems().size() != b->GetItems().size())
            __builtin_trap();
        // Texts are looked up by id, so the order of items does not matter; the count check above
        // catches extra ones.
        for (const auto& [id, item] : a->GetItems())
        {
            if (b->GetText(id) != item->GetText())
                __builtin_trap();
        }
    }
    return 0;
}
