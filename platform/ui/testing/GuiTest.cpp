/*
 * Feeds keys, mouse clicks and event handling to windows from test code. Mouse input goes to the
 * client widget of the target, and keys go to the widget that has the focus inside it. Input is
 * delivered at once, while work that it posts waits until the test calls PumpEvents or PumpUntil.
 */
#include "platform/ui/testing/GuiTest.h"

#include "platform/ui/WindowClass.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace platform::ui::testing
{

namespace
{

QWidget* KeyTarget(HWND target)
{
    if (target == nullptr)
    {
        return QApplication::focusWidget();
    }
    QWidget* focus = target->focusWidget();
    // A focus widget that is not below the target, the target itself included, falls back to the
    // target.
    return focus != nullptr && target->isAncestorOf(focus) ? focus : target;
}

QPoint Centre(QWidget* widget)
{
    return QPoint(widget->width() / 2, widget->height() / 2);
}

} // namespace

void PumpEvents()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // processEvents leaves out deferred deletions when no event loop runs, so they are sent by
    // name, last, to include those that the handled events asked for.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool PumpUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    // The condition is tested before the clock, so one that already holds gives true without any
    // event handled.
    while (!condition())
    {
        if (clock.elapsed() > timeoutMs)
        {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    }
    return true;
}

void SendKey(HWND target, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(KeyTarget(target), key, modifiers);
}

void SendText(HWND target, const QString& text)
{
    QTest::keyClicks(KeyTarget(target), text);
}

void Click(HWND target, POINT at, Qt::MouseButton button)
{
    QTest::mouseClick(ClientWidget(target), button, Qt::NoModifier, QPoint(at.x, at.y));
}

void Click(HWND target, Qt::MouseButton button)
{
    QWidget* client = ClientWidget(target);
    QTest::mouseClick(client, button, Qt::NoModifier, Centre(client));
}

void DoubleClick(HWND target, POINT at)
{
    QWidget* client = ClientWidget(target);
    const QPoint p(at.x, at.y);
    // A user's double click begins with a plain click, so the window gets that press and release
    // first.
    QTest::mousePress(client, Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseRelease(client, Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseDClick(client, Qt::LeftButton, Qt::NoModifier, p);
}

void RunWhenModal(std::function<void()> fn)
{
    // The timer fires when events are next handled. The caller must open the modal window without
    // pumping events in between, or fn runs too early.
    QTimer::singleShot(0, QCoreApplication::instance(), std::move(fn));
}

bool GrabToPng(HWND window, const QString& path)
{
    if (window == nullptr)
    {
        return false;
    }
    return window->grab().save(path, "PNG");
}

} // namespace platform::ui::testing
