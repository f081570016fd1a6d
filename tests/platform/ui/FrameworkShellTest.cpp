/*
 * Checks two ways in which the application meets the desktop: reading its command line and
 * registering its document type. The first is a table of argument lists, each parsed into a new
 * record and compared. The second writes a desktop entry and a MIME package below a temporary data
 * folder, then reads them back as text to check the escaping. Invalid input has to be refused
 * before anything is written.
 */
#include "platform/ui/CommandLineInfo.h"
#include "platform/ui/QtString.h"
#include "platform/ui/ShellRegistration.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

using platform::ui::CStringFromQString;
using platform::ui::QStringFromCString;

namespace
{

// One row of the table. An empty file text means that no file name is expected.
struct CommandLineCase
{
    std::vector<const char16_t*> arguments;
    CCommandLineInfo::ShellCommand command;
    const char16_t* file;
};

class CommandLine : public ::testing::TestWithParam<CommandLineCase>
{
};

TEST_P(CommandLine, ParsesIntoTheRecord)
{
    const CommandLineCase& row = GetParam();
    std::vector<CString> arguments(row.arguments.begin(), row.arguments.end());
    CCommandLineInfo info;
    ParseCommandLineArguments(arguments, info);
    EXPECT_EQ(info.m_nShellCommand, row.command);
    EXPECT_EQ(QStringFromCString(info.m_strFileName), QString::fromUtf16(row.file));
}

// Besides plain files and switches, the rows fix the edge cases: an unknown switch is skipped,
// "--" makes a following "-dash.lmp" a file, and of two files the first is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLine,
    ::testing::Values(CommandLineCase{{}, CCommandLineInfo::FileNew, u""},
                      // An absolute path is a file, never a switch.
                      CommandLineCase{
                          {u"/home/user/plant.lmp"}, CCommandLineInfo::FileOpen, u"/home/user/plant.lmp"},
                      CommandLineCase{{u"relative.lmp"}, CCommandLineInfo::FileOpen, u"relative.lmp"},
                      CommandLineCase{{u"-p", u"/tmp/a.lmp"}, CCommandLineInfo::FilePrint, u"/tmp/a.lmp"},
                      CommandLineCase{{u"-DDE"}, CCommandLineInfo::FileDDE, u""},
                      CommandLineCase{{u"-Register"}, CCommandLineInfo::AppRegister, u""},
                      CommandLineCase{{u"-unknown", u"/x.lmp"}, CCommandLineInfo::FileOpen, u"/x.lmp"},
                      CommandLineCase{{u"--", u"-dash.lmp"}, CCommandLineInfo::FileOpen, u"-dash.lmp"},
                      CommandLineCase{{u"/a.lmp", u"/b.lmp"}, CCommandLineInfo::FileOpen, u"/a.lmp"}));

class ShellRegistration : public ::testing::Test
{
protected:
    QString Read(const QString& relative) const
    {
        QFile file(m_data.path() + relative);
        // A file that cannot be opened reads as empty text, so the contains checks fail with a
        // clear message.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    platform::ui::CDocumentType Type(const char16_t* program) const
    {
        return {CString(u".odl"), CString(u"Ondalis_Monitor"), CString(u"Quorvik <Visual> & Co"),
                CString(program)};
    }

    QTemporaryDir m_data;
};

TEST_F(ShellRegistration, QuotesTheProgramAndEscapesTheTexts)
{
    ASSERT_TRUE(platform::ui::RegisterDocumentType(Type(u"/opt/my \"odd\" $dir\\100%/ondalis"),
                                                   CStringFromQString(m_data.path())));
    const QString desktop = Read(QStringLiteral("/applications/Ondalis_Monitor.desktop"));
    // Two layers of escaping add up. Quoting the argument puts a backslash before each quote,
    // dollar sign and backslash; the desktop entry then doubles every backslash. One backslash in
    // the path thus becomes four, a quote gets two in front of it, and % is written as %% because
    // a single one starts a field code such as %f.
    EXPECT_TRUE(desktop.contains(
        QStringLiteral("Exec=\"/opt/my \\\\\"odd\\\\\" \\\\$dir\\\\\\\\100%%/ondalis\" %f\n")))
        << desktop.toStdString();
    const QString package = Read(QStringLiteral("/mime/packages/Ondalis_Monitor.xml"));
    EXPECT_TRUE(package.contains(QStringLiteral("<comment>Quorvik &lt;Visual&gt; &amp; Co</comment>")))
        << package.toStdString();
}

TEST_F(ShellRegistration, RefusesWhatCouldNotBeWrittenSafely)
{
    const CString data = CStringFromQString(m_data.path());
    platform::ui::CDocumentType type = Type(u"relative/ondalis");
    EXPECT_FALSE(platform::ui::RegisterDocumentType(type, data));
    // A line break in the program would end the Exec line and begin another key.
    type = Type(u"/opt/ondalis\nExec=/bin/sh");
    EXPECT_FALSE(platform::ui::RegisterDocumentType(type, data));
    type = Type(u"/opt/ondalis");
    // The type id becomes a file name, as in Ondalis_Monitor.desktop, so path parts in it would
    // lead out of the data folder.
    type.fileTypeId = u"../../evil";
    EXPECT_FALSE(platform::ui::RegisterDocumentType(type, data));
    type = Type(u"/opt/ondalis");
    // The extension must keep its leading dot.
    type.extension = u"odl";
    EXPECT_FALSE(platform::ui::RegisterDocumentType(type, data));
    // The folder is still missing after all four refusals, so the checks come before any writing.
    EXPECT_FALSE(QFile::exists(m_data.path() + QStringLiteral("/applications")));
    // An impossible folder fails without leaving anything behind.
    EXPECT_FALSE(platform::ui::RegisterDocumentType(Type(u"/opt/ondalis"), CString(u"/proc/no/such")));
}

} // namespace
