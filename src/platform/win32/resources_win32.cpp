/*
 * Lists and loads the running executable's own resources. Names lets EnumResourceNamesW call
 * CollectName, which appends each name to the vector passed as its parameter. Load finds, loads
 * and locks one resource and copies its bytes into a vector. Load returns nothing when the
 * resource is absent or cannot be loaded.
 */
#include "platform/win32/resources_win32.h"

#include <windows.h>

namespace kelvane::win32 {
namespace {

// Called once for each resource name; `param` is the address of the vector that Names owns.
BOOL CALLBACK CollectName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR param) {
  auto* names = reinterpret_cast<std::vector<std::wstring>*>(param);
  if (IS_INTRESOURCE(name)) {
    // A numeric ID becomes "#" plus its decimal value, e.g. 101 gives "#101", a form FindResourceW
    // accepts as a name.
    names->push_back(L"#" + std::to_wstring(reinterpret_cast<ULONG_PTR>(name)));
  } else {
    names->emplace_back(name);
  }
  // TRUE keeps the enumeration going to the last name.
  return TRUE;
}

}  // namespace

std::vector<std::wstring> Win32ProgramResources::Names(const std::wstring& type) const {
  std::vector<std::wstring> names;
  // Fails with ERROR_RESOURCE_TYPE_NOT_FOUND when there is none: an empty list.
  ::EnumResourceNamesW(::GetModuleHandleW(nullptr), type.c_str(), CollectName,
                       reinterpret_cast<LONG_PTR>(&names));
  return names;
}

std::optional<std::vector<std::uint8_t>> Win32ProgramResources::Load(
    const std::wstring& type, const std::wstring& name) const {
  const HMODULE module = ::GetModuleHandleW(nullptr);
  const HRSRC info = ::FindResourceW(module, name.c_str(), type.c_str());
  if (!info) return std::nullopt;
  const DWORD size = ::SizeofResource(module, info);
  // Resource memory belongs to the mapped image: there is nothing to free or close.
  const HGLOBAL loaded = ::LoadResource(module, info);
  if (!loaded) return std::nullopt;
  const auto* data = static_cast<const std::uint8_t*>(::LockResource(loaded));
  // A zero-size resource with no data gives an empty vector rather than nothing.
  if (!data && size != 0) return std::nullopt;
  return std::vector<std::uint8_t>(data, data + size);
}

}  // namespace kelvane::win32
