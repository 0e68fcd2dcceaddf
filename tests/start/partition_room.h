#pragma once
// What a Start meets on a host whose volumes are mounted partitions (Linux): its QEMU host names
// drives by device files and takes that host's rules; the partitions are in a fake mount table.
#include "fakes/fake_partition_mounts.h"
#include "start_room.h"

namespace kelvane {

class FakeQemuHost : public QemuHost {
 public:
  std::wstring DrivePath(DriveNumber number) const override {
    return number.IsNone() ? L"" : L"/dev/drive" + std::to_wstring(number.value());
  }
  QemuLineRules LineRules(const std::wstring&) const override {
    return {true, QemuAudioForm::Audio, L"none", L"tcg"};
  }
  UefiFirmwareFiles UefiFiles(const std::wstring&) const override {
    return {L"/usr/share/OVMF/OVMF_CODE_4M.fd", L"/usr/share/OVMF/OVMF_VARS_4M.fd"};
  }
  std::wstring HostPath(const std::wstring& path) const override { return path; }
  std::wstring RunByHandText(const std::wstring& line) const override { return line; }
  RunByHandPlace RunByHandWhere() const override { return RunByHandPlace::Terminal; }
};

inline MountedPartition Mount(std::uint8_t drive, const char* device, const char* point) {
  return {DriveNumber(drive), device, point, "vfat", "rw,nosuid,nodev", "rw,utf8", 0, ""};
}

}  // namespace kelvane
