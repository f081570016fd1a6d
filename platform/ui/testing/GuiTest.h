#pragma once

#include "platform/ui/Messages.h"

#include <QString>
#include <Qt>

#include <functional>

// Helpers for tests that drive windows on the offscreen platform. Linking platform_ui_testing also gives
// the test program its main: a QApplication on the offscreen platform at a fixed resolution.
namespace platform::ui::testing
{

// Handles what is pending: posted messages, due timers, deferred deletions.
void PumpEvents();
// Pumps events until the condition holds; false when timeoutMs passed first.
[[nodiscard]] bool PumpUntil(const std::function<bool()>& condition, int timeoutMs = 5000);

// Key presses and releases, delivered as the keyboard would to the window (or its focus child).
void SendKey(HWND target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void SendText(HWND target, const QString& text);
// Mouse clicks at a point of the client area (the centre when none is given).
void Click(HWND target, POINT at, Qt::MouseButton button = Qt::LeftButton);
void Click(HWND target, Qt::MouseButton button = Qt::LeftButton);
void DoubleClick(HWND target, POINT at);

// Runs fn once the next modal loop is running (DoModal, TrackPopupMenu), from inside that loop.
void RunWhenModal(std::function<void()> fn);

// Writes what the window shows into a PNG file; false when it could not be written.
[[nodiscard]] bool GrabToPng(HWND window, const QString& path);

} // namespace platform::ui::testing
