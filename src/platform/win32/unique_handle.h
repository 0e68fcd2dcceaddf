#pragma once
// One move-only owner for every kind of Windows handle, parameterised by its close
// function and by the value the API uses for "no handle".
#include <windows.h>

#include <cstdint>
#include <type_traits>
#include <utility>

namespace kelvane::win32 {

// The "no handle" value is given as an integer: a pointer made from an integer (such as
// INVALID_HANDLE_VALUE) is not a valid template argument.
template <typename T, auto Close, std::intptr_t InvalidValue = 0>
class UniqueHandle {
  static T Invalid() {
    if constexpr (std::is_pointer_v<T>) {
      return reinterpret_cast<T>(InvalidValue);
    } else {
      return static_cast<T>(InvalidValue);
    }
  }

 public:
  UniqueHandle() = default;
  explicit UniqueHandle(T value) : value_(value) {}
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  UniqueHandle(UniqueHandle&& other) noexcept : value_(std::exchange(other.value_, Invalid())) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    if (this != &other) reset(std::exchange(other.value_, Invalid()));
    return *this;
  }
  ~UniqueHandle() { reset(); }

  T get() const { return value_; }
  explicit operator bool() const { return value_ != Invalid(); }
  T release() { return std::exchange(value_, Invalid()); }
  // Keeps the thread's last error across the close, so that a handle released on the way out
  // of a failed call cannot overwrite that call's error code.
  void reset(T value = Invalid()) {
    if (value_ != Invalid()) {
      const DWORD error = ::GetLastError();
      Close(value_);
      ::SetLastError(error);
    }
    value_ = value;
  }

 private:
  T value_ = Invalid();
};

inline void CloseKernelHandle(HANDLE h) { ::CloseHandle(h); }
inline void CloseLibrary(HMODULE h) { ::FreeLibrary(h); }
inline void DeleteGdiObject(HGDIOBJ h) { ::DeleteObject(h); }
inline void DestroyMenuHandle(HMENU h) { ::DestroyMenu(h); }
inline void DestroyIconHandle(HICON h) { ::DestroyIcon(h); }
inline void LocalFreeMemory(HLOCAL h) { ::LocalFree(h); }
inline void FreeSidMemory(PSID h) { ::FreeSid(h); }

// Handles whose "none" is NULL (processes, threads, mappings, snapshots of some APIs).
using UniqueHandleNull = UniqueHandle<HANDLE, CloseKernelHandle>;
// Handles whose "none" is INVALID_HANDLE_VALUE (files, devices, tool-help snapshots).
using UniqueFile = UniqueHandle<HANDLE, CloseKernelHandle, -1>;
using UniqueLibrary = UniqueHandle<HMODULE, CloseLibrary>;
using UniqueGdiObject = UniqueHandle<HGDIOBJ, DeleteGdiObject>;
using UniqueMenu = UniqueHandle<HMENU, DestroyMenuHandle>;
using UniqueIcon = UniqueHandle<HICON, DestroyIconHandle>;
using UniqueLocal = UniqueHandle<HLOCAL, LocalFreeMemory>;
using UniqueSid = UniqueHandle<PSID, FreeSidMemory>;

}  // namespace kelvane::win32
