#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "drives/host_drives.h"
#include "platform/disk.h"

namespace kelvane {

// The model text as a name carries it: without the blanks at its ends. The model text of a drive
// without vendor (most internal disks) begins with a blank, and the entries file trims every value
// it reads, so a name keeping that blank would never be found again after a restart.
constexpr std::string_view ModelInName(std::string_view model) {
  while (!model.empty() && model.front() == ' ') model.remove_prefix(1);
  while (!model.empty() && model.back() == ' ') model.remove_suffix(1);
  return model;
}

// The text an entry stores to find its drive again: model text + ", " + size text + unit
// ("Acme Flash, 14.9 GB"). Compared byte for byte, so it must come out the same on every run.
// nullopt when the length is not positive.
std::optional<std::string> DriveDisplayName(const std::string& model, std::int64_t length);

// Which model texts are worth asking a drive's length; identifying a drive of any other model
// stops after its model.
class ModelFilter {
 public:
  // Every model, even the empty one of a failed descriptor query.
  static constexpr ModelFilter Any() { return ModelFilter(false, false, {}); }
  // Models that could be read.
  static constexpr ModelFilter NotEmpty() { return ModelFilter(true, false, {}); }
  // Models that `name` begins with: a drive of any other model cannot carry that name.
  // `name` must outlive the filter.
  static constexpr ModelFilter BeginningOf(std::string_view name) {
    return ModelFilter(false, true, name);
  }

  constexpr bool Accepts(std::string_view model) const {
    if (not_empty_ && model.empty()) return false;
    return !prefix_of_name_ || name_.starts_with(ModelInName(model));
  }

 private:
  constexpr ModelFilter(bool not_empty, bool prefix_of_name, std::string_view name)
      : not_empty_(not_empty), prefix_of_name_(prefix_of_name), name_(name) {}
  bool not_empty_;
  bool prefix_of_name_;
  std::string_view name_;
};

// What identifying a drive found out.
struct DriveIdentity {
  std::string model;  // empty when the descriptor query failed
  // Size text + unit ("14.9 GB"); nullopt when the length was not asked (the filter turned the
  // model away) or is not positive (the drive counts as unreadable).
  std::optional<std::string> size;
  std::uint32_t length_error = 0;  // the length query's error code; 0 when it succeeded

  // The drive display name, when the drive has a size.
  std::optional<std::string> DisplayName() const;
};

// The one way every scan identifies a drive (opened with read access): read the model, read the
// length unless `filter` turns the model away (recording its error code in LastSystemError),
// close the drive, compose the name. A null drive gives an empty identity.
DriveIdentity GetDriveDisplayName(std::unique_ptr<DiskDevice> drive, HostDrives& host,
                                  ModelFilter filter = ModelFilter::Any());

}  // namespace kelvane
