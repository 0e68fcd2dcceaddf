#pragma once
// The GUI thread's long waits (the hypervisor, VBoxManage jobs, the sleeps of the window and
// service watches) must not leave the program's windows unanswered: Windows counts a top-level
// window that handles no message for a few seconds as hung, and every program that sends a
// message to all windows (SendMessage(HWND_BROADCAST, ...): settings changes, device arrivals)
// waits for ours. These waits answer the messages sent to this thread's windows meanwhile and
// leave posted ones (keys, mouse, timers, paint) queued, so the user acts on nothing.
#include <windows.h>

namespace kelvane::win32 {

// Waits up to `timeout_ms` (INFINITE: without a limit) for `handle` to be signalled, or only
// for the time when `handle` is null, dispatching sent messages in the meantime. Returns
// WAIT_OBJECT_0 (the handle was signalled), WAIT_TIMEOUT or WAIT_FAILED.
DWORD WaitAnsweringSentMessages(HANDLE handle, DWORD timeout_ms);

}  // namespace kelvane::win32
