#include "VexloGFX.h"

#include <QGuiApplication>

#include <memory>
#include <new>

// The library's only export. Fonts and PDF writing need the program's
// application object: without one there is no surface.
extern "C" __attribute__((visibility("default"))) api::IVexloGFX* GetVexlo()
{
    if (QGuiApplication::instance() == nullptr)
        return nullptr;
    try
    {
        return std::make_unique<vexlo::CVexloGFX>().release();
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}
