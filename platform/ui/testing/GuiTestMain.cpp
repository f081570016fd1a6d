#include <QApplication>
#include <QByteArray>

#include <gtest/gtest.h>

#include <clocale>

// The main of GUI test programs: the offscreen platform unless another is asked for, and a fixed
// resolution, so that font metrics and layouts are the same on every machine.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    qputenv("QT_FONT_DPI", "96");
    qputenv("QT_SCALE_FACTOR", "1");
    QApplication app(argc, argv);
    // Qt takes the user's locale at start; numbers are read and written as the C locale does.
    std::setlocale(LC_NUMERIC, "C");
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return result;
}
