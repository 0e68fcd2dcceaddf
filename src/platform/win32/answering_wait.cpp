#include "platform/win32/answering_wait.h"

namespace kelvane::win32 {
namespace {

// Runs the window procedures of every message sent to this thread; PM_NOREMOVE with only
// PM_QS_SENDMESSAGE takes nothing out of the posted queue.
void AnswerSentMessages() {
  MSG msg;
  ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
}

}  // namespace

DWORD WaitAnsweringSentMessages(HANDLE handle, DWORD timeout_ms) {
  const DWORD count = handle ? 1 : 0;
  const ULONGLONG start = ::GetTickCount64();
  for (;;) {
    // Answered before each wait: the wait wakes only for messages sent after the last look.
    AnswerSentMessages();
    DWORD left = INFINITE;
    if (timeout_ms != INFINITE) {
      const ULONGLONG waited = ::GetTickCount64() - start;
      left = waited >= timeout_ms ? 0 : static_cast<DWORD>(timeout_ms - waited);
    }
    const DWORD result = ::MsgWaitForMultipleObjectsEx(count, handle ? &handle : nullptr, left, QS_SENDMESSAGE, 0);
    if (result != WAIT_OBJECT_0 + count) return result;
    if (left == 0) {
      // Time is up while messages keep coming: answer these and end.
      AnswerSentMessages();
      return handle && ::WaitForSingleObject(handle, 0) == WAIT_OBJECT_0 ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
    }
  }
}

}  // namespace kelvane::win32
