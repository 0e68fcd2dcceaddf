/*
 * Builds and shows the main window's standard messages from language texts with built-in English
 * fallbacks: the delete confirmation, the unexpected-error box and the information dialog. Each
 * fills a request and passes it to the given message box or dialog service. Where a question is
 * asked, it reports the user's answer.
 */
#include "ui/model/main_messages.h"

namespace kelvane {

bool AskSureDeleteEntry(MessageBoxes& boxes, const Language& language, WindowHandle owner) {
  MessageBoxRequest box;
  box.text = language.GetLangText(LangSection::Main, {"Messages", "SureDeleteEntry"},
                                  "Are you sure you want to delete this entry...?");
  box.caption = language.GetLangText(LangSection::MessagesType, {"Warning"}, "Warning");
  box.buttons = MessageButtons::YesNo;
  box.icon = MessageIcon::Warning;
  box.default_button = 2;
  box.owner = owner;
  // Only Yes counts as consent; any other result returns false.
  return boxes.Show(box) == MessageResult::Yes;
}

void ShowUnexpectedError(MessageBoxes& boxes, const Language& language, WindowHandle owner,
                         const std::wstring& detail) {
  MessageBoxRequest box;
  box.text = language.GetLangText(
      LangSection::Main, {"Messages", "UnknownError"},
      "unknown error, please report it to the author\r\nwith a complete description of what you're doing.");
  // A detail, when given, follows the message after a blank line. An empty detail adds nothing.
  if (!detail.empty()) box.text += L"\r\n\r\n" + detail;
  box.caption = language.GetLangText(LangSection::MessagesType, {"Error"}, "Error");
  box.buttons = MessageButtons::Ok;
  box.icon = MessageIcon::Error;
  box.owner = owner;
  boxes.Show(box);
}

bool ShowInformation(InfoDialog& dialog, const Language& language, LangSection section,
                     std::initializer_list<std::string_view> path, std::string_view fallback,
                     WindowHandle centre_on) {
  InfoRequest request;
  request.caption = language.GetLangText(LangSection::InfoMess, {"Caption"}, "Information");
  request.ok_caption = language.GetLangText(LangSection::InfoMess, {"OKButton"}, "OK");
  // The OK caption is passed as the format argument, so the message can name the button in the
  // reader's language.
  request.message = language.GetLangTextFmt(section, path, fallback, {request.ok_caption});
  request.check_caption =
      language.GetLangText(LangSection::InfoMess, {"DontShow"}, "Don't show this next time");
  // The "don't show" box starts ticked.
  request.checked = true;
  request.centre_on = centre_on;
  return dialog.ShowModal(request);
}

}  // namespace kelvane
