#pragma once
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

// The configuration is read before any language document, so its read errors are fixed
// English texts with the caption "Error".
void ShowFixedOpenError(const StoreServices& s, const std::wstring& path, std::uint32_t error,
                        WindowHandle owner);
void ShowFixedReadError(const StoreServices& s, const std::wstring& path, std::uint32_t error,
                        WindowHandle owner);

}  // namespace kelvane
