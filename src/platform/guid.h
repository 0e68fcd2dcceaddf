#pragma once
// New globally unique identifiers from the system's generator.
#include <array>
#include <cstdint>
#include <optional>

namespace kelvane {

// The fields of a GUID as Windows lays them out.
struct Guid {
  std::uint32_t data1 = 0;
  std::uint16_t data2 = 0;
  std::uint16_t data3 = 0;
  std::array<std::uint8_t, 8> data4{};
  friend bool operator==(const Guid&, const Guid&) = default;
};

class GuidGenerator {
 public:
  virtual ~GuidGenerator() = default;
  // CoCreateGuid; nullopt when the system could not create one.
  virtual std::optional<Guid> NewGuid() = 0;
};

}  // namespace kelvane
