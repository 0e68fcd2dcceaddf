#include "vbox/write_reason.h"

#include "platform/error_text.h"
#include "text/paths.h"
#include "vbox/vbox_texts.h"

namespace kelvane {
namespace {

constexpr std::uint32_t kDiskFull = 112;  // ERROR_DISK_FULL: the atomic save's short write

}  // namespace

std::wstring WriteFailureReason(const std::wstring& path, const AtomicSaveResult& result,
                                const Language& language, const ErrorTexts& error_texts) {
  const std::wstring system = error_texts.Text(result.error);
  switch (result.failed_step) {
    case SaveStep::CreateTemporary:
      return MainTextFmt(language, main_text::kErrorWriteProtection, {path, system});
    case SaveStep::Write:
      if (result.error == kDiskFull) {
        return MainTextFmt(language, main_text::kErrorSpaceVolume, {path, DrivePartOf(path), system});
      }
      return MainTextFmt(language, main_text::kErrorWriteProtection, {path, system});
    default:
      return MainTextFmt(language, main_text::kErrorWriteVolume, {path, DrivePartOf(path), system});
  }
}

}  // namespace kelvane
