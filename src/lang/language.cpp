#include "lang/language.h"

#include <optional>

namespace kelvane {
namespace {

std::wstring Widen(std::string_view ascii) { return std::wstring(ascii.begin(), ascii.end()); }

std::optional<std::wstring> Format(const std::wstring& format,
                                   std::initializer_list<FormatArg> args) {
  std::wstring out;
  auto next = args.begin();
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != L'%') {
      out += format[i];
      continue;
    }
    if (++i == format.size()) return std::nullopt;
    const wchar_t kind = format[i];
    if (kind == L'%') {
      out += L'%';
      continue;
    }
    if (next == args.end()) return std::nullopt;
    if (kind == L's' && std::holds_alternative<std::wstring>(*next)) {
      out += std::get<std::wstring>(*next);
    } else if (kind == L'd' && std::holds_alternative<long long>(*next)) {
      out += std::to_wstring(std::get<long long>(*next));
    } else {
      return std::nullopt;
    }
    ++next;
  }
  return out;
}

}  // namespace

Language::Language() = default;
Language::~Language() = default;

std::wstring Language::GetLangText(LangSection, std::initializer_list<std::string_view>,
                                   std::string_view fallback) const {
  return Widen(fallback);
}

std::wstring Language::GetLangTextFmt(LangSection section,
                                      std::initializer_list<std::string_view> path,
                                      std::string_view fallback,
                                      std::initializer_list<FormatArg> args) const {
  if (auto text = Format(GetLangText(section, path, fallback), args)) return *text;
  if (auto text = Format(Widen(fallback), args)) return *text;
  return L"Internal error";
}

}  // namespace kelvane
