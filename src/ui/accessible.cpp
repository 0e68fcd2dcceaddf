/*
 * Serves a window's accessibility object by wrapping the standard object Windows makes for the
 * window. Each property query first asks the matching AccessibleAnswers function and falls back to
 * the standard object when that function is empty or returns nothing. AccessibleWindow creates the
 * wrapper on the first WM_GETOBJECT for the client area, reuses it afterwards and holds the one
 * reference it starts with. Disconnect clears the wrapper's pointers, cuts off COM clients and
 * drops that reference, so a client still holding the wrapper gets CO_E_OBJNOTCONNECTED and never
 * reaches the destroyed window.
 */
#include "ui/accessible.h"

#include <oleacc.h>

namespace kelvane {

class AccessibleWindow::Object final : public IAccessible {
 public:
  Object(IAccessible* standard, const AccessibleAnswers* answers) : standard_(standard), answers_(answers) {}

  // The window is gone: every call fails from now on.
  void Detach() {
    // answers_ and standard_ are cleared together, so wherever answers_ is found non-null,
    // standard_ is set too. A second call, as Release makes after Disconnect, finds standard_ null
    // and releases nothing.
    answers_ = nullptr;
    if (standard_) standard_->Release();
    standard_ = nullptr;
  }

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    // IAccessible derives from IDispatch, so one pointer serves all three interfaces; each
    // successful query adds a reference that the caller must release.
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == __uuidof(IAccessible)) {
      *out = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) {
      Detach();
      delete this;
    }
    return left;
  }

  // IDispatch: clients of this program's windows call the methods directly.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }

  // IAccessible: ours where an answer has one, else the standard object's.
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    return standard_ ? standard_->get_accParent(parent) : Gone();
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
    return standard_ ? standard_->get_accChildCount(count) : Gone();
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
    return standard_ ? standard_->get_accChild(child, out) : Gone();
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override {
    // The lambda reaches standard_ only after Text has found answers_ set, which means standard_
    // is set too.
    return Text(&AccessibleAnswers::name, child, out, [&] { return standard_->get_accName(child, out); });
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* out) override {
    return standard_ ? standard_->get_accValue(child, out) : Gone();
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* out) override {
    return Text(&AccessibleAnswers::description, child, out, [&] { return standard_->get_accDescription(child, out); });
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* out) override {
    return Number(&AccessibleAnswers::role, child, out, [&] { return standard_->get_accRole(child, out); });
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* out) override {
    return Number(&AccessibleAnswers::state, child, out, [&] { return standard_->get_accState(child, out); });
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* out) override {
    return standard_ ? standard_->get_accHelp(child, out) : Gone();
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
    return standard_ ? standard_->get_accHelpTopic(file, child, topic) : Gone();
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* out) override {
    return Text(&AccessibleAnswers::keyboard_shortcut, child, out,
                [&] { return standard_->get_accKeyboardShortcut(child, out); });
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* out) override {
    return standard_ ? standard_->get_accFocus(out) : Gone();
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* out) override {
    return standard_ ? standard_->get_accSelection(out) : Gone();
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* out) override {
    return Text(&AccessibleAnswers::default_action, child, out,
                [&] { return standard_->get_accDefaultAction(child, out); });
  }
  HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
    return standard_ ? standard_->accSelect(flags, child) : Gone();
  }
  HRESULT STDMETHODCALLTYPE accLocation(long* x, long* y, long* w, long* h, VARIANT child) override {
    return standard_ ? standard_->accLocation(x, y, w, h, child) : Gone();
  }
  HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
    return standard_ ? standard_->accNavigate(direction, start, end) : Gone();
  }
  HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* out) override {
    return standard_ ? standard_->accHitTest(x, y, out) : Gone();
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    if (!answers_) return Gone();
    const long id = ChildId(child);
    if (id < 0) return E_INVALIDARG;
    if (answers_->do_default_action && answers_->do_default_action(id)) return S_OK;
    // Reached only with answers_ set, and therefore standard_ set; the standard object also gets
    // the action when the answer returns false.
    return standard_->accDoDefaultAction(child);
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
    return standard_ ? standard_->put_accValue(child, value) : Gone();
  }

 private:
  static HRESULT Gone() { return CO_E_OBJNOTCONNECTED; }
  // Only a VT_I4 child id counts, 0 being the window itself; any other variant type gives -1 and
  // so E_INVALIDARG.
  static long ChildId(const VARIANT& child) { return child.vt == VT_I4 ? child.lVal : -1; }

  using TextAnswer = std::function<std::optional<std::wstring>(long)> AccessibleAnswers::*;
  using NumberAnswer = std::function<std::optional<long>(long)> AccessibleAnswers::*;

  template <typename Standard>
  HRESULT Text(TextAnswer answer, const VARIANT& child, BSTR* out, Standard standard) {
    if (!answers_) return Gone();
    if (!out) return E_POINTER;
    const long id = ChildId(child);
    if (id < 0) return E_INVALIDARG;
    // An empty std::function means there is no answer for this property, and the standard object
    // answers instead.
    if (const auto& ask = answers_->*answer) {
      if (const std::optional<std::wstring> text = ask(id)) {
        *out = ::SysAllocStringLen(text->data(), static_cast<UINT>(text->size()));
        return *out ? S_OK : E_OUTOFMEMORY;
      }
    }
    return standard();
  }

  template <typename Standard>
  HRESULT Number(NumberAnswer answer, const VARIANT& child, VARIANT* out, Standard standard) {
    if (!answers_) return Gone();
    if (!out) return E_POINTER;
    const long id = ChildId(child);
    if (id < 0) return E_INVALIDARG;
    if (const auto& ask = answers_->*answer) {
      if (const std::optional<long> value = ask(id)) {
        ::VariantInit(out);
        out->vt = VT_I4;
        out->lVal = *value;
        return S_OK;
      }
    }
    return standard();
  }

  // Starts at 1: that reference belongs to the AccessibleWindow and is dropped in Disconnect.
  ULONG references_ = 1;
  IAccessible* standard_;
  const AccessibleAnswers* answers_;
};

std::optional<LRESULT> AccessibleWindow::Handle(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
  // Disconnected before the check below, and the message still goes on to the window procedure
  // because nothing is returned for it.
  if (msg == WM_DESTROY) Disconnect();
  // Compared after truncating to LONG, so the negative OBJID_CLIENT matches whatever the upper
  // half of a 64-bit lParam holds.
  if (msg != WM_GETOBJECT || static_cast<LONG>(lp) != OBJID_CLIENT) return std::nullopt;
  if (!object_) {
    IAccessible* standard = nullptr;
    if (FAILED(::CreateStdAccessibleObject(window, OBJID_CLIENT, __uuidof(IAccessible),
                                           reinterpret_cast<void**>(&standard))) ||
        !standard) {
      // No wrapper is made, and the caller's DefWindowProc then answers with the standard object.
      return std::nullopt;
    }
    object_ = new Object(standard, &answers_);
  }
  // LresultFromObject takes its own reference for the client, so object_ keeps the owner's
  // reference.
  const LRESULT answer = ::LresultFromObject(__uuidof(IAccessible), wp, object_);
  if (FAILED(static_cast<HRESULT>(answer))) return std::nullopt;
  return answer;
}

void AccessibleWindow::Disconnect() {
  if (!object_) return;
  object_->Detach();
  ::CoDisconnectObject(object_, 0);
  object_->Release();
  object_ = nullptr;
}

}  // namespace kelvane
