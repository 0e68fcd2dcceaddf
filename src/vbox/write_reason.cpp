/*
 * Picks the reason text for a failed atomic save from the step that failed and the system error.
 * It fills in the path and the system's text for the code, and for the volume messages also the
 * path's drive part.
 */
#include "vbox/write_reason.h"

#include "lang/messages.h"
#include "platform/error_text.h"
#include "text/paths.h"

namespace kelvane {
namespace {

constexpr std::uint32_t kDiskFull = 112;  // ERROR_DISK_FULL: the atomic save's short write

}  // namespace

std::wstring WriteFailureReason(const std::wstring& path, const AtomicSaveResult& result,
                                const Language& language, const ErrorTexts& error_texts) {
  const std::wstring system = error_texts.Text(result.error);
  switch (result.failed_step) {
    case SaveStep::CreateTemporary:
      return MessageText(language, Msg::ErrorWriteProtection, {path, system});
    case SaveStep::Write:
      // Only a Write failing with 112 counts as a full disk; other write errors read as write
      // protection.
      if (result.error == kDiskFull) {
        return MessageText(language, Msg::ErrorSpaceVolume, {path, DrivePartOf(path), system});
      }
      return MessageText(language, Msg::ErrorWriteProtection, {path, system});
    default:
      return MessageText(language, Msg::ErrorWriteVolume, {path, DrivePartOf(path), system});
  }
}

}  // namespace kelvane
