/*
 * Answers page probes and browser opens from the test's tables; every probe is recorded, even one
 * for an address that does not answer.
 */
#include "fakes/fake_internet.h"

#include <algorithm>

namespace kelvane::fakes {

std::optional<std::size_t> FakeInternet::ReadPageStart(const std::wstring& agent,
                                                       const std::wstring& address,
                                                       std::size_t limit) {
  last_agent_ = agent;
  probed_.push_back(address);
  const auto page = pages_.find(address);
  if (page == pages_.end()) return std::nullopt;
  // A 300-byte page probed with limit 100 reports 100; with limit 500 it reports 300.
  return std::min(page->second, limit);
}

bool FakeInternet::OpenInBrowser(WindowHandle owner, const std::wstring& address) {
  last_owner_ = owner;
  if (std::find(browser_fails_.begin(), browser_fails_.end(), address) != browser_fails_.end()) {
    return false;
  }
  opened_.push_back(address);
  return true;
}

}  // namespace kelvane::fakes
