/*
 * Creates GUIDs through the COM GUID generator.
 */
#pragma once
#include "platform/guid.h"

namespace kelvane::win32 {

class Win32GuidGenerator : public GuidGenerator {
 public:
  std::optional<Guid> NewGuid() override;
};

}  // namespace kelvane::win32
