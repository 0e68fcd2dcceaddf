#include "store/store_messages.h"

#include <string_view>

namespace kelvane {
namespace {

void ShowError(const StoreServices& s, std::wstring text, std::wstring caption,
               WindowHandle owner) {
  MessageBoxRequest request;
  request.text = std::move(text);
  request.caption = std::move(caption);
  request.buttons = MessageButtons::Ok;
  request.icon = MessageIcon::Error;
  request.owner = owner;
  s.boxes.Show(request);
}

void ShowTranslated(const StoreServices& s, std::string_view key, std::string_view english,
                    std::initializer_list<FormatArg> args, WindowHandle owner) {
  ShowError(s, s.language.GetLangTextFmt(LangSection::Main, {"Messages", key}, english, args),
            s.language.GetLangText(LangSection::MessagesType, {"Error"}, "Error"), owner);
}

}  // namespace

void ShowCantOpenToRead(const StoreServices& s, const std::wstring& path, std::uint32_t error,
                        WindowHandle owner) {
  ShowTranslated(s, "CantOpenToRead",
                 "Could not open \"%s\" for reading !\r\n\r\nSystem message: %s",
                 {path, s.error_texts.Text(error)}, owner);
}

void ShowCantRead(const StoreServices& s, const std::wstring& path, std::uint32_t error,
                  WindowHandle owner) {
  ShowTranslated(s, "CantRead", "Could not read from \"%s\" !\r\n\r\nSystem message: %s",
                 {path, s.error_texts.Text(error)}, owner);
}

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

void ShowFixedOpenError(const StoreServices& s, const std::wstring& path, std::uint32_t error,
                        WindowHandle owner) {
  ShowError(s,
            L"Could not open \"" + path + L"\" for reading !\r\n\r\nSystem message: " +
                s.error_texts.Text(error),
            L"Error", owner);
}

void ShowFixedReadError(const StoreServices& s, const std::wstring& path, std::uint32_t error,
                        WindowHandle owner) {
  ShowError(s,
            L"Could not read from \"" + path + L"\" !\r\n\r\nSystem message: " +
                s.error_texts.Text(error),
            L"Error", owner);
}

}  // namespace kelvane
