/*
 * Declares the Windows desktop: work area, launch show state, User32 strings, application-data
 * folder and program path.
 */
#pragma once
#include "platform/desktop.h"

namespace kelvane::win32 {

class Win32Desktop : public Desktop {
 public:
  Rect WorkArea() const override;
  StartupInfo LaunchShowState() const override;
  std::optional<std::wstring> User32String(unsigned id) const override;
  std::wstring AppDataFolder() const override;
  std::wstring ProgramFile() const override;
};

}  // namespace kelvane::win32
