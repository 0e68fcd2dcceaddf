#pragma once
// Questions and explanations the main window and its dialogs ask.
#include <initializer_list>
#include <string>
#include <string_view>

#include "lang/language.h"
#include "platform/message_box.h"
#include "platform/progress.h"

namespace kelvane {

// SureDeleteEntry: Yes/No, No the default, warning icon. True only for Yes.
bool AskSureDeleteEntry(MessageBoxes& boxes, const Language& language, WindowHandle owner);

// An exception reached a window procedure or the message loop: UnknownError, followed by the
// exception's own text when it has one, with the Error caption and icon and an OK button.
void ShowUnexpectedError(MessageBoxes& boxes, const Language& language, WindowHandle owner,
                         const std::wstring& detail);

// Shows the one-time information dialog with the message at `section`/`path` (English
// `fallback`, formatted with the OK button's caption) and the check box ticked; returns the
// check box's state, which the caller stores in its setting.
bool ShowInformation(InfoDialog& dialog, const Language& language, LangSection section,
                     std::initializer_list<std::string_view> path, std::string_view fallback,
                     WindowHandle centre_on);

}  // namespace kelvane
