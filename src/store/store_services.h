#pragma once
#include "lang/language.h"
#include "platform/error_text.h"
#include "platform/file_system.h"
#include "platform/locale.h"
#include "platform/message_box.h"

namespace kelvane {

// What the entries file and the configuration file reach the system through.
struct StoreServices {
  FileSystem& files;
  MessageBoxes& boxes;
  const ErrorTexts& error_texts;
  const Locale& locale;
  const Language& language;
};

// Outcome of a save, for the callers that care (the messages have been shown already).
enum class SaveOutcome {
  Unchanged,  // the text equals the one last read or written: nothing was written
  Written,
  Failed,
};

}  // namespace kelvane
