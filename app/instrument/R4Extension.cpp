#include "app/instrument/R4Extension.h"

#include "model/VibrationMeasurementNode.h"
#include "platform/base/CriticalSection.h"
#include "platform/base/Prompt.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/Wnd.h"

#include <QCoreApplication>
#include <QObject>

#include <climits>

namespace
{

ConfigureR4Fn ConfigureEntry(const platform::CModule& library)
{
    return reinterpret_cast<ConfigureR4Fn>(library.GetProcAddress("configureInstrument"));
}

} // namespace

CR4Extension::CR4Extension(ProjectSource currentProject, RefreshRequest requestRefresh)
    : m_currentProject(std::move(currentProject))
    , m_requestRefresh(std::move(requestRefresh))
    , m_statusReceiver(std::make_unique<QObject>())
{
}

CR4Extension::~CR4Extension() = default;

bool CR4Extension::Configure(const platform::CModule& library, const CString& device,
                             IInstrumentDataCallback* callback)
{
    ConfigureR4Fn configure = ConfigureEntry(library);
    if (configure == nullptr)
        return false;
    (void)configure(R4_CONFIGURE_DEVICE, device.GetString());
    configure = ConfigureEntry(library);
    if (configure == nullptr)
        return false;
    (void)configure(R4_CONFIGURE_CALLBACK, callback);
    return true;
}

void CR4Extension::Stop(const platform::CModule& library)
{
    if (ConfigureR4Fn configure = ConfigureEntry(library))
        (void)configure(R4_CONFIGURE_CALLBACK, nullptr);
}

int CR4Extension::OnData(int channel, int flag, double value)
{
    const CRefPtr<CProject> project = m_currentProject ? m_currentProject() : CRefPtr<CProject>();
    if (!project)
        return 1;
    // Declared after the reference, so the lock is given up before the reference.
    CSingleLock lock(project.Get(), true);
    // Asked before the append: the views read the data when they handle the request.
    if (channel == 0 && flag == 0 && m_requestRefresh)
        m_requestRefresh();
    (void)AppendValue(*project, channel, value);
    return 1;
}

bool CR4Extension::AppendValue(CProject& project, int channel, double value)
{
    // Storage slots start at 1; a channel below 0 would name "no slot" and feed any unassigned measurement.
    if (channel < 0 || channel == INT_MAX)
        return false;
    auto* node = dynamic_cast<CVibrationMeasurementNode*>(project.FindNodeByChannel(channel + 1));
    if (node == nullptr)
        return false;
    // The newest point goes last, so the set stays sorted.
    return node->AddPoint(
        std::make_unique<CVibDataPoint>(COleDateTime::GetCurrentTime(), value, value, value));
}

int CR4Extension::OnStatus(const char16_t* text)
{
    const CString line(text != nullptr ? text : u"");
    const std::lock_guard lock(m_statusMutex);
    // A repeat of the text still waiting adds nothing.
    if (m_pendingStatus.size() >= kMaxPendingStatus ||
        (!m_pendingStatus.empty() && m_pendingStatus.back() == line))
        return 1;
    m_pendingStatus.push_back(line);
    if (m_statusScheduled || QCoreApplication::instance() == nullptr)
        return 1;
    m_statusScheduled = true;
    QMetaObject::invokeMethod(
        m_statusReceiver.get(), [this] { ShowPendingStatus(); }, Qt::QueuedConnection);
    return 1;
}

size_t CR4Extension::GetPendingStatusCount() const
{
    const std::lock_guard lock(m_statusMutex);
    return m_pendingStatus.size();
}

void CR4Extension::ShowPendingStatus()
{
    // One box at a time: texts that arrive while a box is open wait for it to close.
    for (;;)
    {
        CString text;
        {
            const std::lock_guard lock(m_statusMutex);
            if (m_pendingStatus.empty())
            {
                m_statusScheduled = false;
                return;
            }
            text = m_pendingStatus.front();
        }
        platform::GetPrompt().MessageBox(text, kStatusCaption, MB_OK | MB_ICONERROR);
        const std::lock_guard lock(m_statusMutex);
        m_pendingStatus.pop_front();
    }
}

void PostRefreshViews()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr)
        return;
    // The main window is looked up on the user-interface thread, where it is made and destroyed.
    QMetaObject::invokeMethod(
        app,
        []
        {
            CWnd* main = AfxGetMainWnd();
            if (main != nullptr && main->GetSafeHwnd() != nullptr)
                main->SendMessage(WM_REFRESH_VIEWS, 0, 0);
        },
        Qt::QueuedConnection);
}
