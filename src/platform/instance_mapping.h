#pragma once
#include <string>

namespace kelvane {

enum class MappingOutcome { Failed, Created, AlreadyExists };

// The named file mapping that marks a running instance. The implementation keeps the handle
// open for the life of the object (the life of the process in the program).
class InstanceMapping {
 public:
  virtual ~InstanceMapping() = default;
  // CreateFileMapping on the paging file, 32 bytes, read-only, named `name`.
  virtual MappingOutcome Create(const std::string& name) = 0;
};

}  // namespace kelvane
