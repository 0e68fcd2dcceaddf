/*
 * Opens a help or web page in the browser, first checking the connection and then probing each
 * address in turn. An address counts only if reading the start of its page brings exactly
 * kPageProbeBytes bytes. The first address that also opens in the browser ends the search.
 */
#include "ui/model/web_page.h"

#include "app/app_info.h"
#include "lang/messages.h"

namespace kelvane {

bool OpenWebPage(WindowHandle owner, const std::vector<std::wstring>& addresses,
                 Internet& internet, MessageBoxes& boxes, const Language& language) {
  if (!internet.IsConnected()) {
    Tell(boxes, language, Msg::NoInternet, {}, owner);
    return false;
  }
  // The probe names itself as the window does, with the version.
  const std::wstring agent(kFullTitle);
  for (const std::wstring& address : addresses) {
    const auto read = internet.ReadPageStart(agent, address, kPageProbeBytes);
    // A failed or short read, for example 600 bytes, skips the address; a browser that fails to
    // open also moves on to the next one.
    if (!read || *read != kPageProbeBytes) continue;
    if (internet.OpenInBrowser(owner, address)) return true;
  }
  Tell(boxes, language, Msg::NoHelp, {}, owner);
  return false;
}

}  // namespace kelvane
