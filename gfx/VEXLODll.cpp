/*
 * Loads the PDF library once, keeps its entry function and calls that function for each surface
 * asked for.
 */
#include "gfx/VEXLODll.h"

CVEXLODll::~CVEXLODll()
{
    Unload();
}

bool CVEXLODll::Load()
{
    if (IsLoaded())
        return true;
    const CString path = platform::ModulePathInProgramFolder(u"vexlo.dll");
    if (path.IsEmpty() || !m_module.Load(path))
        return false;
    m_entry = reinterpret_cast<api::GetVexloFunction>(m_module.GetProcAddress(api::GetVexloExport));
    if (m_entry == nullptr)
    {
        m_module.Free();
        return false;
    }
    return true;
}

bool CVEXLODll::Unload()
{
    if (!m_module.IsLoaded())
        return false;
    m_module.Free();
    // The pointer leads into the freed module, so it is cleared too; IsLoaded and GetVexlo both
    // test it.
    m_entry = nullptr;
    return true;
}

api::IVexloGFX* CVEXLODll::GetVexlo() const
{
    return m_entry != nullptr ? m_entry() : nullptr;
}
