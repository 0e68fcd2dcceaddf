/*
 * Finds VirtualBox's global settings file and answers lookups by parsing it with pugixml each
 * time. LoadGlobalVBoxSettings runs first and sets the path and the availability flag in the
 * VBoxGlobalSettings that a VBoxRegistry refers to. Each lookup then reloads that path, walks
 * VirtualBox/Global to the wanted child and converts UTF-8 attribute text to wide strings.
 */
#include "vbox/global_settings.h"

#include <pugixml.hpp>

#include <algorithm>
#include <memory>

#include "platform/environment.h"
#include "platform/file_system.h"
#include "platform/locale.h"
#include "text/paths.h"
#include "text/utf.h"

namespace kelvane {
namespace {

// Far above any real VirtualBox.xml; a larger file is not read.
constexpr std::size_t kMaxGlobalSettingsBytes = 64u << 20;

// Reads at most kMaxGlobalSettingsBytes and parses them with pugixml's default options; a failed
// read or parse gives null.
std::unique_ptr<pugi::xml_document> ParseFile(const FileSystem& files, const std::wstring& path) {
  const FileReadResult read = files.ReadFile(path, kMaxGlobalSettingsBytes);
  if (!read.ok()) return nullptr;
  auto document = std::make_unique<pugi::xml_document>();
  if (!document->load_buffer(read.bytes.data(), read.bytes.size())) return nullptr;
  return document;
}

// Reads the file again; null when it is not available or no longer loads.
std::unique_ptr<pugi::xml_document> OpenDocument(const VBoxRegistry& registry) {
  if (!registry.global.available) return nullptr;
  return ParseFile(registry.files, registry.global.path);
}

pugi::xml_node GlobalChild(const pugi::xml_document& document, const char* name) {
  return document.child("VirtualBox").child("Global").child(name);
}

std::optional<std::wstring> AttributeText(const pugi::xml_node& node, const char* name) {
  const pugi::xml_attribute a = node.attribute(name);
  if (!a) return std::nullopt;
  return FromUtf8(a.value());
}

}  // namespace

VBoxGlobalSettings LoadGlobalVBoxSettings(const Environment& environment, const FileSystem& files) {
  VBoxGlobalSettings settings;
  const std::wstring user_home = environment.Get(L"VBOX_USER_HOME");
  if (!user_home.empty()) {
    std::wstring candidate = user_home;
    // A separator is added only when missing: D:\vb becomes D:\vb\VirtualBox.xml, and so does
    // D:\vb\.
    if (candidate.back() != L'\\' && candidate.back() != L'/') candidate += L'\\';
    candidate += L"VirtualBox.xml";
    if (files.FileExists(candidate)) settings.path = candidate;
  }
  if (settings.path.empty()) {
    const std::wstring candidate = environment.Get(L"USERPROFILE") + L"\\.VirtualBox\\VirtualBox.xml";
    if (files.FileExists(candidate)) settings.path = candidate;
  }
  // The parse only tests the file; the document is dropped, and each lookup parses the file again.
  settings.available = !settings.path.empty() && ParseFile(files, settings.path) != nullptr;
  return settings;
}

std::optional<std::vector<RegistryChild>> ReadRegistryChildren(const VBoxRegistry& registry) {
  const auto document = OpenDocument(registry);
  if (!document) return std::nullopt;
  const pugi::xml_node machines = GlobalChild(*document, "MachineRegistry");
  if (!machines) return std::nullopt;
  std::vector<RegistryChild> children;
  for (const pugi::xml_node child : machines.children()) {
    children.push_back({AttributeText(child, "src"), AttributeText(child, "uuid")});
  }
  return children;
}

std::vector<VMID> LoadRegisteredVMs(const VBoxRegistry& registry) {
  std::vector<VMID> list;
  const auto children = ReadRegistryChildren(registry);
  if (!children) return list;
  for (const RegistryChild& child : *children) {
    // Children whose src is shorter than 9 characters, or whose uuid is shorter than 3, are
    // skipped.
    if (!child.src || child.src->size() < 9) continue;
    const std::wstring& s = *child.src;
    const std::wstring name = StemOf(FileNameOf(s, kSlashes), kBackslashOrColon);
    if (!child.uuid || child.uuid->size() < 3) continue;
    const std::wstring& u = *child.uuid;
    // The first and last characters, the braces, are dropped before conversion to the code page:
    // {abc} gives abc.
    list.push_back({name, registry.locale.ToCodePage(u.substr(1, u.size() - 2))});
  }
  return list;
}

std::wstring ReadDefaultMachineFolder(const VBoxRegistry& registry) {
  const auto document = OpenDocument(registry);
  if (!document) return {};
  std::wstring folder =
      AttributeText(GlobalChild(*document, "SystemProperties"), "defaultMachineFolder").value_or(L"");
  // C:/VMs/Machines becomes C:\VMs\Machines; a missing node or attribute gives empty text.
  std::replace(folder.begin(), folder.end(), L'/', L'\\');
  return folder;
}

}  // namespace kelvane
