#pragma once

#include "platform/ui/Messages.h"

#include <functional>

namespace platform::ui
{

// True on the thread of the application object (or on any thread before one exists).
bool IsUserInterfaceThread();

// Handles the messages that other threads have sent to windows and are waiting on.
void ProcessSentMessages();

// Waits on the user-interface thread until done() holds or timeoutMs passes (-1: no limit), handling
// meanwhile only the messages that other threads send, as a wait for a worker thread must: the worker may
// be blocked in SendMessage. Posted messages, timers and input wait for the normal loop. True when done.
[[nodiscard]] bool WaitHandlingSentMessages(const std::function<bool()>& done, int timeoutMs = -1);

// Wakes a WaitHandlingSentMessages so that it checks its condition at once.
void WakeSentMessageWait();

// Used by SendMessage from a thread other than the user-interface thread: queues the message, blocks
// until the user-interface thread has handled it and returns its result (0 when the window is gone).
LRESULT SendFromOtherThread(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace platform::ui
