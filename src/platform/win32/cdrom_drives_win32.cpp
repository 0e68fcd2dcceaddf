/*
 * Reads one property of every Win32_CDROMDrive instance through WMI's COM client and returns the
 * values as system-code-page text. Values starts COM for the call and connects a locator to
 * root\CIMV2. It then sets the proxy's security, runs a WQL query and walks the results one object
 * at a time, converting each value through Text. The small wrappers (ComPtr, UniqueBstr,
 * ComApartment, Variant) release each interface, string and variant on every return path. A
 * failure before the walk gives an empty list; a failure during it stops with the values gathered
 * so far.
 */
#include "platform/win32/cdrom_drives_win32.h"

#include <windows.h>
#include <oleauto.h>
#include <wbemidl.h>

#include <optional>

#include "platform/win32/locale_win32.h"
#include "platform/win32/unique_handle.h"

namespace kelvane::win32 {
namespace {

// Deleter that lets UniqueHandle drop a COM reference when the pointer leaves scope.
template <typename T>
void ReleaseInterface(T* p) {
  p->Release();
}
template <typename T>
using ComPtr = UniqueHandle<T*, ReleaseInterface<T>>;

inline void FreeBstr(BSTR s) { ::SysFreeString(s); }
using UniqueBstr = UniqueHandle<BSTR, FreeBstr>;

// COM for this thread while it lives; a failed initialisation is not balanced.
class ComApartment {
 public:
  // Only a CoInitialize that SUCCEEDED (S_OK, or S_FALSE when COM was already started here) is
  // remembered, so the destructor balances exactly the calls that counted.
  ComApartment() : ok_(SUCCEEDED(::CoInitialize(nullptr))) {}
  ~ComApartment() {
    if (ok_) ::CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;
  bool ok() const { return ok_; }

 private:
  bool ok_;
};

class Variant {
 public:
  Variant() { ::VariantInit(&value_); }
  // VariantClear frees whatever the variant holds, including a BSTR made by the in-place
  // conversion in Text.
  ~Variant() { ::VariantClear(&value_); }
  Variant(const Variant&) = delete;
  Variant& operator=(const Variant&) = delete;
  VARIANT* get() { return &value_; }

 private:
  VARIANT value_;
};

UniqueBstr MakeBstr(const std::wstring& text) { return UniqueBstr(::SysAllocString(text.c_str())); }

std::wstring Widen(std::string_view text) {
  std::wstring wide;
  for (char c : text) wide.push_back(static_cast<unsigned char>(c));  // property names are ASCII
  return wide;
}

// The property value as 8-bit text; a missing value (a device without a letter) is empty.
// Nothing when it cannot be converted.
std::optional<std::string> Text(VARIANT* value) {
  if (value->vt == VT_NULL || value->vt == VT_EMPTY) return std::string();
  // Converts in place, so the variant owns the new BSTR; e.g. a VT_I4 holding 42 becomes the text
  // "42".
  if (value->vt != VT_BSTR && FAILED(::VariantChangeType(value, value, 0, VT_BSTR))) {
    return std::nullopt;
  }
  if (value->bstrVal == nullptr) return std::string();
  // The callers keep drive texts in the system code page.
  return Win32Locale().ToCodePage(std::wstring_view(value->bstrVal, ::SysStringLen(value->bstrVal)));
}

}  // namespace

std::vector<std::string> Win32CdromDrives::Values(std::string_view property) {
  std::vector<std::string> values;
  ComApartment com;
  // If COM cannot start on this thread, for example because another apartment model is already in
  // use, there are no values.
  if (!com.ok()) return values;

  IWbemLocator* raw_locator = nullptr;
  if (FAILED(::CoCreateInstance(CLSID_WbemLocator, nullptr, CLSCTX_INPROC_SERVER, IID_IWbemLocator,
                                reinterpret_cast<void**>(&raw_locator)))) {
    return values;
  }
  ComPtr<IWbemLocator> locator(raw_locator);

  const UniqueBstr name_space = MakeBstr(L"root\\CIMV2");
  IWbemServices* raw_services = nullptr;
  // The BSTR is checked because SysAllocString can fail and return null.
  if (!name_space || FAILED(locator.get()->ConnectServer(name_space.get(), nullptr, nullptr,
                                                         nullptr, 0, nullptr, nullptr,
                                                         &raw_services))) {
    return values;
  }
  ComPtr<IWbemServices> services(raw_services);
  // Calls on the services proxy impersonate the user, as the scripting moniker does by default.
  ::CoSetProxyBlanket(services.get(), RPC_C_AUTHN_WINNT, RPC_C_AUTHZ_NONE, nullptr,
                      RPC_C_AUTHN_LEVEL_CALL, RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE);

  const std::wstring name = Widen(property);
  const UniqueBstr language = MakeBstr(L"WQL");
  // The property name goes into the query as given, e.g. "Drive" gives SELECT Drive FROM
  // Win32_CDROMDrive.
  const UniqueBstr query = MakeBstr(L"SELECT " + name + L" FROM Win32_CDROMDrive");
  IEnumWbemClassObject* raw_results = nullptr;
  if (!language || !query ||
      FAILED(services.get()->ExecQuery(language.get(), query.get(),
                                       WBEM_FLAG_FORWARD_ONLY | WBEM_FLAG_RETURN_IMMEDIATELY,
                                       nullptr, &raw_results))) {
    return values;
  }
  ComPtr<IEnumWbemClassObject> results(raw_results);

  for (;;) {
    IWbemClassObject* raw_object = nullptr;
    ULONG returned = 0;
    // Next waits without limit for each object; the end of the results (nothing returned) and any
    // error both end the loop.
    if (results.get()->Next(static_cast<LONG>(WBEM_INFINITE), 1, &raw_object, &returned) != WBEM_S_NO_ERROR ||
        returned != 1) {
      break;
    }
    ComPtr<IWbemClassObject> object(raw_object);
    Variant value;
    // A failing Get or an unconvertible value ends the whole walk, not just this drive, so the
    // list can be shorter than the number of drives.
    if (FAILED(object.get()->Get(name.c_str(), 0, value.get(), nullptr, nullptr))) break;
    std::optional<std::string> text = Text(value.get());
    if (!text) break;
    values.push_back(std::move(*text));
  }
  return values;
}

}  // namespace kelvane::win32
