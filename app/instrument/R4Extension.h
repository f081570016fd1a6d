#pragma once

#include "app/instrument/InstrumentDataCallback.h"
#include "core/lib/utils/RefPtr.h"
#include "model/Project.h"
#include "platform/base/Module.h"
#include "platform/base/String.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

class QObject;

// The work behind the application's R4 data callback: each value of channel c becomes a point of the
// vibration measurement on storage slot c + 1, and status texts are shown one at a time. Both calls come
// on any thread of the library and never wait for the user-interface thread.
class CR4Extension
{
public:
    static constexpr const char16_t* kStatusCaption = u"R4 Status callback";
    // Status texts waiting beyond this many are dropped: a chatty library must not pile up boxes.
    static constexpr size_t kMaxPendingStatus = 16;

    // The current project with a reference of the caller's own; null when none is open.
    using ProjectSource = std::function<CRefPtr<CProject>()>;
    // Asks the main window, from any thread, to refresh every view.
    using RefreshRequest = std::function<void()>;

    CR4Extension(ProjectSource currentProject, RefreshRequest requestRefresh);
    ~CR4Extension();
    CR4Extension(const CR4Extension&) = delete;
    CR4Extension& operator=(const CR4Extension&) = delete;

    // configureInstrument(2, device), then configureInstrument(0, callback), each looked up at its use;
    // false when the library has no such entry.
    [[nodiscard]] static bool Configure(const platform::CModule& library, const CString& device,
                                        IInstrumentDataCallback* callback);
    // Ends the library's calls into the callback; returns once none runs.
    static void Stop(const platform::CModule& library);

    // Holds a reference to the current project and its lock for the whole call. Returns 1.
    int OnData(int channel, int flag, double value);
    // Queues the text for an ownerless error box on the user-interface thread. Returns 1.
    int OnStatus(const char16_t* text);
    [[nodiscard]] size_t GetPendingStatusCount() const;

    // The vibration measurement on slot channel + 1 gets a point of the value, at the current time, in
    // every quantity; false when no such measurement exists. The caller holds the project's lock.
    static bool AppendValue(CProject& project, int channel, double value);

private:
    void ShowPendingStatus();

    ProjectSource m_currentProject;
    RefreshRequest m_requestRefresh;
    mutable std::mutex m_statusMutex;
    std::deque<CString> m_pendingStatus;
    bool m_statusScheduled = false;
    // The receiver of the queued status calls; they are dropped with it.
    std::unique_ptr<QObject> m_statusReceiver;
};

// Posts WM_REFRESH_VIEWS to the main window; callable from any thread, handled on the user-interface thread
// when a main window exists then.
void PostRefreshViews();
