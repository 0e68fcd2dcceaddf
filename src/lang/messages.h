#pragma once
// Showing the messages of the catalogue (lang/message_catalogue.h): the text in the current
// language, the box with its caption, icon and buttons, and the information dialog.
#include <initializer_list>
#include <string>

#include "lang/language.h"
#include "lang/message_catalogue.h"
#include "platform/message_box.h"
#include "platform/progress.h"

namespace kelvane {

// The message's text in the current language, formatted with `args` when there are any; its
// English text where the document lacks it or the row has no key.
std::wstring MessageText(const Language& language, Msg id, std::initializer_list<FormatArg> args = {});

// The message's box, owned by `owner` (kNoWindow while the main window is hidden).
MessageBoxRequest BoxOf(const Language& language, Msg id, std::initializer_list<FormatArg> args,
                        WindowHandle owner);
// The same box around a text made from the message's own (a reason or a detail appended).
MessageBoxRequest BoxWithText(const Language& language, Msg id, std::wstring text, WindowHandle owner);

// A question: true for Yes or OK.
bool Ask(MessageBoxes& boxes, const Language& language, Msg id, std::initializer_list<FormatArg> args,
         WindowHandle owner);
// A message with its OK button.
void Tell(MessageBoxes& boxes, const Language& language, Msg id, std::initializer_list<FormatArg> args,
          WindowHandle owner);
void TellText(MessageBoxes& boxes, const Language& language, Msg id, std::wstring text, WindowHandle owner);

// An exception reached a window procedure or the message loop: UnknownError, followed by the
// exception's own text when it has one.
void ShowUnexpectedError(MessageBoxes& boxes, const Language& language, WindowHandle owner,
                         const std::wstring& detail);

// The one-time information dialog with the message (a "%s" in its English text is the OK
// button's caption) and the check box ticked; returns the check box's state, which the caller
// stores in its setting.
bool ShowInformation(InfoDialog& dialog, const Language& language, Msg id, WindowHandle centre_on);

}  // namespace kelvane
