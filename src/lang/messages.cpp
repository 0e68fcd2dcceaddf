/*
 * Turns rows of the message catalogue into texts and boxes in the current language. MessageText
 * looks up a row's key in its section, under its group when it has one, and falls back to the
 * row's English text. A row without a key uses its English text every time. BoxWithText adds the
 * row's caption, icon, buttons and default button. BoxOf, Ask, Tell, TellText and
 * ShowUnexpectedError are built on those two functions. A row whose caption is None can give a
 * text but not a box: asking for its box throws.
 */
#include "lang/messages.h"

#include <stdexcept>
#include <string_view>

#include "lang/lang_text.h"
#include "text/utf.h"

namespace kelvane {
namespace {

// Each name is both the English caption and the key looked up in section MessagesType. None leaves
// the switch and reaches the throw.
std::string_view CaptionName(MessageCaption caption) {
  switch (caption) {
    case MessageCaption::Information: return "Information";
    case MessageCaption::Warning: return "Warning";
    case MessageCaption::Error: return "Error";
    case MessageCaption::None: break;
  }
  // A text of the catalogue that is no box: a fault of the caller, shown as one.
  throw std::logic_error("this message is not shown in a box");
}

std::wstring CaptionOf(const Language& language, const MessageRow& row) {
  const std::string_view name = CaptionName(row.box.caption);
  if (!row.place.caption_translated) return FromUtf8(name);
  return language.GetLangText(LangSection::MessagesType, {name}, name);
}

}  // namespace

std::wstring MessageText(const Language& language, Msg id, std::initializer_list<FormatArg> args) {
  const MessageRow& row = RowOf(id);
  const LangSection section = row.place.section;
  const std::string_view group = row.place.group;
  if (row.key.empty()) {
    if (args.size() == 0) return FromUtf8(row.english);
    // If the English format cannot be applied to the arguments, FormatText gives nothing, and a
    // fixed text is shown instead of an exception or the raw format.
    return FormatText(FromUtf8(row.english), args).value_or(L"Internal error");
  }
  // A row with a group is looked up by the two-element path group then key; a row without one is
  // looked up by the key alone.
  if (args.size() == 0) {
    return group.empty() ? language.GetLangText(section, {row.key}, row.english)
                         : language.GetLangText(section, {group, row.key}, row.english);
  }
  return group.empty() ? language.GetLangTextFmt(section, {row.key}, row.english, args)
                       : language.GetLangTextFmt(section, {group, row.key}, row.english, args);
}

MessageBoxRequest BoxOf(const Language& language, Msg id, std::initializer_list<FormatArg> args,
                        WindowHandle owner) {
  return BoxWithText(language, id, MessageText(language, id, args), owner);
}

MessageBoxRequest BoxWithText(const Language& language, Msg id, std::wstring text, WindowHandle owner) {
  const MessageRow& row = RowOf(id);
  MessageBoxRequest box;
  box.text = std::move(text);
  // Throws std::logic_error for a row whose caption is None, before any box is shown.
  box.caption = CaptionOf(language, row);
  box.buttons = row.box.buttons;
  box.icon = row.box.icon;
  box.default_button = row.box.default_button;
  box.owner = owner;
  box.yes_shares_disk = row.box.yes_shares_disk;
  return box;
}

bool Ask(MessageBoxes& boxes, const Language& language, Msg id, std::initializer_list<FormatArg> args,
         WindowHandle owner) {
  const MessageResult answer = boxes.Show(BoxOf(language, id, args, owner));
  // Any other result counts as no.
  return answer == MessageResult::Yes || answer == MessageResult::Ok;
}

void Tell(MessageBoxes& boxes, const Language& language, Msg id, std::initializer_list<FormatArg> args,
          WindowHandle owner) {
  boxes.Show(BoxOf(language, id, args, owner));
}

void TellText(MessageBoxes& boxes, const Language& language, Msg id, std::wstring text, WindowHandle owner) {
  boxes.Show(BoxWithText(language, id, std::move(text), owner));
}

void ShowUnexpectedError(MessageBoxes& boxes, const Language& language, WindowHandle owner,
                         const std::wstring& detail) {
  std::wstring text = MessageText(language, Msg::UnknownError);
  // A blank line separates the translated UnknownError text from the detail; an empty detail
  // appends nothing.
  if (!detail.empty()) text += L"\r\n\r\n" + detail;
  TellText(boxes, language, Msg::UnknownError, std::move(text), owner);
}

bool ShowInformation(InfoDialog& dialog, const Language& language, Msg id, WindowHandle centre_on) {
  InfoRequest request;
  request.caption = language.GetLangText(LangSection::InfoMess, {"Caption"}, "Information");
  request.ok_caption = language.GetLangText(LangSection::InfoMess, {"OKButton"}, "OK");
  // The test reads the English text, not the translated one. Only a row whose English text
  // contains %s is formatted with the OK button's caption as its argument.
  request.message = RowOf(id).english.find("%s") == std::string_view::npos
                        ? MessageText(language, id)
                        : MessageText(language, id, {request.ok_caption});
  request.check_caption = language.GetLangText(LangSection::InfoMess, {"DontShow"}, "Don't show this next time");
  // The check box starts ticked; the dialog's result is its state when the user closes it.
  request.checked = true;
  request.centre_on = centre_on;
  return dialog.ShowModal(request);
}

}  // namespace kelvane
