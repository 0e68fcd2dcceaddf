/*
 * Builds VBoxManage command lines and the modifyvm job for hardware virtualization. Arguments are
 * joined with single spaces, each one quoted when it asks for it or when its text needs it.
 */
#include "vbox/vboxmanage_job.h"

#include "lang/messages.h"

namespace kelvane {

std::wstring QuoteArgument(const std::wstring& text) {
  std::wstring out = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : text) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    if (c == L'"') {
      out.append(backslashes * 2 + 1, L'\\');
    } else {
      out.append(backslashes, L'\\');
    }
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, L'\\');
  return out + L"\"";
}

namespace {

bool NeedsQuotes(const std::wstring& text) {
  // Empty text is quoted so it still counts as an argument.
  return text.empty() || text.find_first_of(L" \t\"") != std::wstring::npos;
}

}  // namespace

std::wstring VBoxManageJob::Arguments() const {
  std::wstring line;
  for (const JobArgument& a : arguments) {
    if (!line.empty()) line += L' ';
    line += a.quoted || NeedsQuotes(a.text) ? QuoteArgument(a.text) : a.text;
  }
  return line;
}

std::optional<bool> NewHardwareVirtState(CpuVirtualization choice, bool current_state) {
  // Switch sets both flags, so it flips the current state. A choice that already matches, such as
  // On with the state on, gives nullopt.
  const bool on = choice == CpuVirtualization::On || choice == CpuVirtualization::Switch;
  const bool off = choice == CpuVirtualization::Off || choice == CpuVirtualization::Switch;
  if (on && !current_state) return true;
  if (off && current_state) return false;
  return std::nullopt;
}

std::optional<VBoxManageJob> HardwareVirtJob(const std::wstring& vm_id, CpuVirtualization choice,
                                             bool current_state, const Language& language) {
  const std::optional<bool> state = NewHardwareVirtState(choice, current_state);
  // No job is built when the state would not change.
  if (!state) return std::nullopt;
  return VBoxManageJob{{{L"modifyvm"}, {vm_id}, {L"--hwvirtex"}, {*state ? L"on" : L"off"}},
                       MessageText(language, Msg::HardwareVirtOp)};
}

}  // namespace kelvane
