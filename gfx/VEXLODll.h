#pragma once

#include "gfx/api/IVexloGFX.h"
#include "platform/base/Module.h"

// The loader of the PDF library: "vexlo.dll" is libvexlo.so in the program's
// own folder, loaded by its absolute path only.
class CVEXLODll
{
public:
    CVEXLODll() = default;
    CVEXLODll(const CVEXLODll&) = delete;
    CVEXLODll& operator=(const CVEXLODll&) = delete;
    // Frees the library when it is loaded.
    virtual ~CVEXLODll();

    // False when the program's folder is unknown, the library is missing or
    // does not load, or it lacks its export (it is then unloaded again).
    [[nodiscard]] virtual bool Load();
    // False when nothing was loaded.
    virtual bool Unload();
    // The PDF commands are enabled exactly when this is true.
    [[nodiscard]] virtual bool IsLoaded() const { return m_entry != nullptr; }

    // A new PDF surface, or null (also when the library is not loaded).
    [[nodiscard]] api::IVexloGFX* GetVexlo() const;

private:
    platform::CModule m_module;
    api::GetVexloFunction m_entry = nullptr;
};
