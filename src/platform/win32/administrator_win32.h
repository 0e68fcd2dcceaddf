/*
 * The Windows answer to whether the program runs as administrator.
 */
#pragma once
#include "platform/administrator.h"

namespace kelvane::win32 {

class Win32AdministratorCheck : public AdministratorCheck {
 public:
  bool IsAdministrator() const override;
};

}  // namespace kelvane::win32
