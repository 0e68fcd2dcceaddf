#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/internet.h"

namespace kelvane::fakes {

// A network of pages: each address answers with a number of bytes or not at all; the browser
// opens what it is asked unless told to fail. Records probes and opened pages.
class FakeInternet : public Internet {
 public:
  void SetConnected(bool connected) { connected_ = connected; }
  // The page at `address` has `size` bytes (an address never set does not answer).
  void SetPage(const std::wstring& address, std::size_t size) { pages_[address] = size; }
  void FailBrowserFor(const std::wstring& address) { browser_fails_.push_back(address); }

  bool IsConnected() const override { return connected_; }
  std::optional<std::size_t> ReadPageStart(const std::wstring& agent, const std::wstring& address,
                                           std::size_t limit) override;
  bool OpenInBrowser(WindowHandle owner, const std::wstring& address) override;

  const std::vector<std::wstring>& probed() const { return probed_; }
  const std::vector<std::wstring>& opened() const { return opened_; }
  const std::wstring& last_agent() const { return last_agent_; }
  WindowHandle last_owner() const { return last_owner_; }

 private:
  bool connected_ = true;
  std::map<std::wstring, std::size_t> pages_;
  std::vector<std::wstring> browser_fails_;
  std::vector<std::wstring> probed_;
  std::vector<std::wstring> opened_;
  std::wstring last_agent_;
  WindowHandle last_owner_ = kNoWindow;
};

}  // namespace kelvane::fakes
