/*
 * Builds and shows the message boxes for failures of the two data files. Every box goes through
 * ShowBox, which fills one request that has only an OK button and hands it to the services'
 * message boxes. The translated error boxes pass through ShowTranslated, which adds a
 * Main/Messages text and a MessagesType/Error caption. The data-file boxes take their texts from
 * the Additions/DataFiles keys, with English fallbacks. The two fixed boxes use plain English
 * because the configuration is read before any language document.
 */
#include "store/store_messages.h"

#include <string_view>

namespace kelvane {
namespace {

// Text and caption arrive by value and are moved into the request.
void ShowBox(const StoreServices& s, std::wstring text, std::wstring caption, MessageIcon icon,
             WindowHandle owner) {
  MessageBoxRequest request;
  request.text = std::move(text);
  request.caption = std::move(caption);
  request.buttons = MessageButtons::Ok;
  request.icon = icon;
  request.owner = owner;
  s.boxes.Show(request);
}

void ShowError(const StoreServices& s, std::wstring text, std::wstring caption,
               WindowHandle owner) {
  ShowBox(s, std::move(text), std::move(caption), MessageIcon::Error, owner);
}

// Hands a size_t count to the formatter as a signed long long; the %d of the TooLong and TooLarge
// texts uses this form.
long long Count(std::size_t n) { return static_cast<long long>(n); }

// The key is looked up in the Messages group of the Main section. `english` is the fallback, and
// its %s places take `args` in order; every box shown this way is an error.
void ShowTranslated(const StoreServices& s, std::string_view key, std::string_view english,
                    std::initializer_list<FormatArg> args, WindowHandle owner) {
  ShowError(s, s.language.GetLangTextFmt(LangSection::Main, {"Messages", key}, english, args),
            s.language.GetLangText(LangSection::MessagesType, {"Error"}, "Error"), owner);
}

}  // namespace

void ShowCantOpenToRead(const StoreServices& s, const std::wstring& path, std::uint32_t error,
                        WindowHandle owner) {
  // The first %s takes the path, and the second takes the system's text for `error` as ErrorTexts
  // gives it.
  ShowTranslated(s, "CantOpenToRead",
                 "Could not open \"%s\" for reading !\r\n\r\nSystem message: %s",
                 {path, s.error_texts.Text(error)}, owner);
}

void ShowCantRead(const StoreServices& s, const std::wstring& path, std::uint32_t error,
                  WindowHandle owner) {
  ShowTranslated(s, "CantRead", "Could not read from \"%s\" !\r\n\r\nSystem message: %s",
                 {path, s.error_texts.Text(error)}, owner);
}

// Only the folder is named; no error code is passed, so this box carries no system message.
void ShowCantCreate(const StoreServices& s, const std::wstring& folder, WindowHandle owner) {
  ShowTranslated(s, "CantCreate", "Could not create \"%s\" !", {folder}, owner);
}

void ShowCantCreateOrOpen(const StoreServices& s, const std::wstring& path, std::uint32_t error,
                          WindowHandle owner) {
  ShowTranslated(s, "CantCreateOrOpen",
                 "Could not create or open \"%s\" for writing !\r\n\r\nSystem message: %s",
                 {path, s.error_texts.Text(error)}, owner);
}

void ShowCantWrite(const StoreServices& s, const std::wstring& path, std::uint32_t error,
                   WindowHandle owner) {
  ShowTranslated(s, "CantWrite", "Could not write into \"%s\" !\r\n\r\nSystem message: %s",
                 {path, s.error_texts.Text(error)}, owner);
}

// Chooses the reason's sentence first and then places it as the second %s of the Unreadable text,
// after the path. The box is a warning, not an error, because the program carries on without the
// file.
void ShowUnreadable(const StoreServices& s, const std::wstring& path, UnreadableReason reason,
                    std::size_t max_chars, WindowHandle owner) {
  const Language& l = s.language;
  std::wstring why;
  switch (reason) {
    case UnreadableReason::NoMark:
      why = l.GetLangText(LangSection::Additions, {"DataFiles", "NoMark"},
                          "The file is not UTF-16 text beginning with its byte order mark "
                          "(FF FE), the form in which this program saves it.");
      break;
    // The number shown is the max_chars passed in, so an instance built with a smaller limit
    // reports its own limit.
    case UnreadableReason::TooLong:
      why = l.GetLangTextFmt(LangSection::Additions, {"DataFiles", "TooLong"},
                             "The file holds more than %d characters, the most this program "
                             "reads.",
                             {Count(max_chars)});
      break;
    case UnreadableReason::NoEntries:
      why = l.GetLangText(LangSection::Additions, {"DataFiles", "NoEntries"},
                          "The file holds text, but no entry could be found in it.");
      break;
  }
  ShowBox(s,
          l.GetLangTextFmt(LangSection::Additions, {"DataFiles", "Unreadable"},
                           "Could not read \"%s\" !\r\n\r\n%s\r\n\r\nThe program goes on without "
                           "the file's contents and leaves the file as it is. Before anything is "
                           "saved under its name, the file is renamed and you are told its new "
                           "name.",
                           {path, why}),
          l.GetLangText(LangSection::MessagesType, {"Warning"}, "Warning"), MessageIcon::Warning,
          owner);
}

// An information box. The first %s is the old path and the second is the new name the unreadable
// file was given.
void ShowSetAside(const StoreServices& s, const std::wstring& path, const std::wstring& new_path,
                  WindowHandle owner) {
  const Language& l = s.language;
  ShowBox(s,
          l.GetLangTextFmt(LangSection::Additions, {"DataFiles", "SetAside"},
                           "\"%s\" could not be read when the program started, so it has been "
                           "renamed to \"%s\" before saving.",
                           {path, new_path}),
          l.GetLangText(LangSection::MessagesType, {"Information"}, "Information"),
          MessageIcon::Information, owner);
}

// An error box: the rename failed, so nothing was saved; the second %s takes the system text for
// `error`.
void ShowCantSetAside(const StoreServices& s, const std::wstring& path, std::uint32_t error,
                      WindowHandle owner) {
  const Language& l = s.language;
  ShowError(s,
            l.GetLangTextFmt(LangSection::Additions, {"DataFiles", "CantSetAside"},
                             "\"%s\" could not be read when the program started and cannot be "
                             "renamed now, so nothing has been saved in its place !\r\n\r\n"
                             "System message: %s",
                             {path, s.error_texts.Text(error)}),
            l.GetLangText(LangSection::MessagesType, {"Error"}, "Error"), owner);
}

// The %d shows max_chars as given, converted through Count.
void ShowTooLarge(const StoreServices& s, const std::wstring& path, std::size_t max_chars,
                  WindowHandle owner) {
  const Language& l = s.language;
  ShowError(s,
            l.GetLangTextFmt(LangSection::Additions, {"DataFiles", "TooLarge"},
                             "Could not save into \"%s\": the text would hold more than %d "
                             "characters, the most this program reads back !\r\n\r\nThe file "
                             "keeps its previous contents. Remove or shorten entries to save "
                             "again.",
                             {path, Count(max_chars)}),
            l.GetLangText(LangSection::MessagesType, {"Error"}, "Error"), owner);
}

// Builds the text by concatenation rather than through Language, so no translation is looked up;
// the wording matches the CantOpenToRead fallback.
void ShowFixedOpenError(const StoreServices& s, const std::wstring& path, std::uint32_t error,
                        WindowHandle owner) {
  ShowError(s,
            L"Could not open \"" + path + L"\" for reading !\r\n\r\nSystem message: " +
                s.error_texts.Text(error),
            L"Error", owner);
}

// Has the same form as ShowFixedOpenError, with the CantRead wording and the fixed caption
// "Error".
void ShowFixedReadError(const StoreServices& s, const std::wstring& path, std::uint32_t error,
                        WindowHandle owner) {
  ShowError(s,
            L"Could not read from \"" + path + L"\" !\r\n\r\nSystem message: " +
                s.error_texts.Text(error),
            L"Error", owner);
}

}  // namespace kelvane
