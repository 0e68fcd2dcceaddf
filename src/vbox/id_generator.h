#pragma once
// The identifiers of a raw-disk descriptor: its content ID (CID) and its image UUID, taken from
// a new GUID, or from a pseudo-random generator when no GUID can be created.
#include <optional>
#include <random>
#include <string>

#include "platform/guid.h"

namespace kelvane {

class Clock;

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}": the registry form, upper case, 38 characters.
std::wstring FormatGuidRegistryForm(const Guid& guid);

class IdGenerator {
 public:
  IdGenerator(GuidGenerator& guids, const Clock& clock) : guids_(guids), clock_(clock) {}

  // 8 lower-case hexadecimal digits.
  std::string NewDescriptorCid();
  // 36 lower-case characters, 8-4-4-4-12, without braces.
  std::string NewImageUuid();

 private:
  // A number below `limit`, as lower-case hexadecimal of `digits` digits. The generator is
  // seeded from the clock the first time it is needed.
  std::string RandomHex(std::uint32_t limit, int digits);
  std::optional<std::string> NewGuidText();

  GuidGenerator& guids_;
  const Clock& clock_;
  std::optional<std::mt19937> random_;
};

}  // namespace kelvane
