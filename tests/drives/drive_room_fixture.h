#pragma once
#include <gtest/gtest.h>

#include <cstdint>

#include "drives/host_drives.h"
#include "fakes/fake_disk_room.h"

namespace kelvane {

inline constexpr std::int64_t k16GB = 16'008'609'792;  // shows as 14.9 GB
inline constexpr std::int64_t k8GB = 8'004'304'896;    // 7.45 GB

// A room of drives whose scans must leave nothing open and the error mode as they found it.
class DriveRoomTest : public ::testing::Test {
 protected:
  void TearDown() override {
    EXPECT_EQ(room.open_handles(), 0) << "a drive or volume was left open";
    EXPECT_EQ(room.error_mode(), 0u) << "critical-error dialogs were not restored";
  }

  // A USB stick "Acme <product>".
  static fakes::FakeDrive Stick(const char* product, std::int64_t length = k16GB) {
    fakes::FakeDrive drive;
    drive.product = product;
    drive.length = length;
    return drive;
  }

  // An internal SATA disk.
  static fakes::FakeDrive Internal(const char* product, std::int64_t length) {
    fakes::FakeDrive drive = Stick(product, length);
    drive.vendor = "Disko";
    drive.bus_type = ioctl::kBusTypeSata;
    return drive;
  }

  // Every call that reached the room ran with critical-error dialogs off.
  bool AllCallsWithCriticalErrorsOff() const {
    for (const fakes::DiskCall& call : room.calls()) {
      if (!call.critical_errors_off) return false;
    }
    return !room.calls().empty();
  }

  fakes::FakeDiskRoom room;
  std::uint32_t last_system_error = 0;
  HostDrives host{room, SystemDisks::Of({0}), last_system_error};
};

}  // namespace kelvane
