/*
 * Pulls the VM name out of QEMU parameters as the trimmed text inside the first -name "..."
 * quotes.
 */
#include "text/qemu_vm_name.h"

#include "text/trim.h"

namespace kelvane {

std::wstring QemuVmName(std::wstring_view parameters) {
  constexpr std::wstring_view kOpening = L"-name \"";
  const std::size_t at = parameters.find(kOpening);
  if (at == std::wstring_view::npos) return {};
  const std::size_t start = at + kOpening.size();
  const std::size_t end = parameters.find(L'"', start);
  // An opening quote with no closing one gives no name, not the rest of the text.
  if (end == std::wstring_view::npos) return {};
  return std::wstring(TrimBlanks(parameters.substr(start, end - start)));
}

}  // namespace kelvane
