#pragma once
#include "platform/program_output.h"

namespace kelvane::win32 {

// CreateProcessW with its standard output on an anonymous pipe, read while it runs (so that a
// full pipe cannot stall it) until it ends or its time is up.
class Win32ProgramOutputs : public ProgramOutputs {
 public:
  ProgramOutput Run(const std::wstring& command_line, std::chrono::milliseconds limit) const override;
};

}  // namespace kelvane::win32
