#include "ui/model/web_page.h"

#include "app/app_info.h"

namespace kelvane {
namespace {

void Warn(MessageBoxes& boxes, const Language& language, WindowHandle owner, std::string_view key,
          std::string_view english) {
  MessageBoxRequest box;
  box.text = language.GetLangText(LangSection::Main, {"Messages", key}, english);
  box.caption = language.GetLangText(LangSection::MessagesType, {"Warning"}, "Warning");
  box.buttons = MessageButtons::Ok;
  box.icon = MessageIcon::Warning;
  box.owner = owner;
  boxes.Show(box);
}

}  // namespace

bool OpenWebPage(WindowHandle owner, const std::vector<std::wstring>& addresses,
                 Internet& internet, MessageBoxes& boxes, const Language& language) {
  if (!internet.IsConnected()) {
    Warn(boxes, language, owner, "NoInternet", "No internet connection detected !");
    return false;
  }
  // The probe names itself as the window does, with the version.
  const std::wstring agent(kFullTitle);
  for (const std::wstring& address : addresses) {
    const auto read = internet.ReadPageStart(agent, address, kPageProbeBytes);
    if (!read || *read != kPageProbeBytes) continue;
    if (internet.OpenInBrowser(owner, address)) return true;
  }
  Warn(boxes, language, owner, "NoHelp",
       "Help site not found, error opening browser or your antivirus is blocking the connection !");
  return false;
}

}  // namespace kelvane
