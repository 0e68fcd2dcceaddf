// A stand-in for VBoxManage.exe in tests: it logs its start (vbox_standin_common.h) and ends
// as told:
//   KELVANE_VBOXMANAGE_EXIT     the exit code (decimal; default 0)
//   KELVANE_VBOXMANAGE_HANG_MS  how long it runs before it ends (default 0)
//   KELVANE_VBOXMANAGE_ONLY     when set, the two above apply only to a command line that
//                               contains this text; other jobs end at once with 0
#include "vbox_standin_common.h"

int wmain() {
  standin::AppendLog();
  const std::wstring only = standin::Variable(L"KELVANE_VBOXMANAGE_ONLY");
  if (!only.empty() && std::wstring(::GetCommandLineW()).find(only) == std::wstring::npos) return 0;
  ::Sleep(standin::Number(L"KELVANE_VBOXMANAGE_HANG_MS", 0));
  return static_cast<int>(standin::Number(L"KELVANE_VBOXMANAGE_EXIT", 0));
}
