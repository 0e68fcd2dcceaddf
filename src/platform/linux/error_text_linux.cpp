#include "platform/linux/error_text_linux.h"

#include <cstring>

#include "platform/linux/linux_error.h"
#include "text/utf.h"

namespace kelvane::linux_host {

std::wstring LinuxErrorTexts::Text(std::uint32_t code) const {
  const int error = ErrnoFromError(code);
  if (error == 0) return L"Error " + std::to_wstring(code);
  // strerror_r comes in two forms; strerrordesc_np would tie us to glibc. The C locale's texts
  // are what a user pastes into a search, as on Windows.
  return FromUtf8(std::strerror(error));
}

}  // namespace kelvane::linux_host
