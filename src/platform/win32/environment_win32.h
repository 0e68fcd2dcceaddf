/*
 * Declares the Windows reader of wide environment variables.
 */
#pragma once
#include "platform/environment.h"

namespace kelvane::win32 {

class Win32Environment : public Environment {
 public:
  std::wstring Get(const std::wstring& name) const override;
};

}  // namespace kelvane::win32
