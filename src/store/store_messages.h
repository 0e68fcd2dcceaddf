#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/window_handle.h"
#include "store/store_services.h"

namespace kelvane {

// The error boxes of the two data files: OK button, error icon, owned by `owner`.
// Translated ones take the text from Main/Messages and the caption from MessagesType/Error.
void ShowCantOpenToRead(const StoreServices& s, const std::wstring& path, std::uint32_t error,
                        WindowHandle owner);
void ShowCantRead(const StoreServices& s, const std::wstring& path, std::uint32_t error,
                  WindowHandle owner);
void ShowCantCreate(const StoreServices& s, const std::wstring& folder, WindowHandle owner);
void ShowCantCreateOrOpen(const StoreServices& s, const std::wstring& path, std::uint32_t error,
                          WindowHandle owner);
void ShowCantWrite(const StoreServices& s, const std::wstring& path, std::uint32_t error,
                   WindowHandle owner);

// Why a data file that exists counts as unreadable, beyond the open and read errors.
enum class UnreadableReason {
  NoMark,     // it does not begin with the UTF-16LE mark
  TooLong,    // it holds more characters than the program reads
  NoEntries,  // it holds more than blank lines, yet no entry was found in it
};

// At start-up: the file could not be read, is left as it is and is renamed before anything is
// saved under its name. A warning: the program goes on.
void ShowUnreadable(const StoreServices& s, const std::wstring& path, UnreadableReason reason,
                    std::size_t max_chars, WindowHandle owner);
// At the first save after that: where the unreadable file now is (an information).
void ShowSetAside(const StoreServices& s, const std::wstring& path, const std::wstring& new_path,
                  WindowHandle owner);
// The unreadable file could not be renamed, so nothing was saved.
void ShowCantSetAside(const StoreServices& s, const std::wstring& path, std::uint32_t error,
                      WindowHandle owner);
// The text to save holds more characters than the program reads back, so nothing was saved.
void ShowTooLarge(const StoreServices& s, const std::wstring& path, std::size_t max_chars,
                  WindowHandle owner);

// The configuration is read before any language document, so its read errors are fixed
// English texts with the caption "Error".
void ShowFixedOpenError(const StoreServices& s, const std::wstring& path, std::uint32_t error,
                        WindowHandle owner);
void ShowFixedReadError(const StoreServices& s, const std::wstring& path, std::uint32_t error,
                        WindowHandle owner);

}  // namespace kelvane
