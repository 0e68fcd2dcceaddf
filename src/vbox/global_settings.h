#pragma once
// VirtualBox's global settings document (VirtualBox.xml): which VMs are registered, with their
// settings files and UUIDs, and the default folder for new VMs. The file is located and loaded
// once at start-up; every lookup reads it again from disk, so changes VirtualBox made meanwhile
// are seen, and keeps nothing open afterwards.
#include <optional>
#include <string>
#include <vector>

namespace kelvane {

class Environment;
class FileSystem;
class Locale;

struct VBoxGlobalSettings {
  std::wstring path;       // the VirtualBox.xml looked up; empty when none exists
  bool available = false;  // it loaded at start-up; lookups find nothing otherwise
};

// The file of VBOX_USER_HOME when that variable names a folder holding VirtualBox.xml
// (VirtualBox itself honours it), otherwise USERPROFILE + "\.VirtualBox\VirtualBox.xml" when
// that file exists; available when the file then loads as an XML document.
VBoxGlobalSettings LoadGlobalVBoxSettings(const Environment& environment, const FileSystem& files);

// One registered VM as the entry editor lists it.
struct VMID {
  std::wstring name;  // the settings file's name without folder and extension
  std::string uuid;   // without braces, in the system code page
  friend bool operator==(const VMID&, const VMID&) = default;
};

// The lookups' access to the document.
struct VBoxRegistry {
  const FileSystem& files;
  const Locale& locale;
  const VBoxGlobalSettings& global;
};

// Every child of MachineRegistry with a usable "src" and "uuid", in document order, duplicates
// kept; empty when the document is not available or has no registry.
std::vector<VMID> LoadRegisteredVMs(const VBoxRegistry& registry);

// SystemProperties' "defaultMachineFolder" with "/" turned into "\"; empty when missing.
std::wstring ReadDefaultMachineFolder(const VBoxRegistry& registry);

// The raw "src" and "uuid" of every child of MachineRegistry, in document order (an absent
// attribute is nullopt); nullopt when the document or its registry cannot be reached.
struct RegistryChild {
  std::optional<std::wstring> src;
  std::optional<std::wstring> uuid;
};
std::optional<std::vector<RegistryChild>> ReadRegistryChildren(const VBoxRegistry& registry);

}  // namespace kelvane
