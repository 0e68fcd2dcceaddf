#pragma once
// The reason text of a descriptor or settings file that could not be written.
#include <string>

#include "store/atomic_save.h"

namespace kelvane {

class ErrorTexts;
class Language;

// ErrorWriteProtection when the file could not be created or written, ErrorSpaceVolume when
// the disk took fewer bytes than written, ErrorWriteVolume when the finished file could not
// take its name.
std::wstring WriteFailureReason(const std::wstring& path, const AtomicSaveResult& result,
                                const Language& language, const ErrorTexts& error_texts);

}  // namespace kelvane
