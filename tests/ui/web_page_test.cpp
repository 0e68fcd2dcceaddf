/*
 * Checks OpenWebPage against a fake internet and a scripted user. With a connection it probes the
 * candidate addresses in order and opens the first one whose probe returns at least 1024 bytes and
 * whose browser launch succeeds. When there is no connection, or when no address opens, it shows
 * exactly one warning box owned by the given window. A last test checks that every system menu
 * address belongs to the project site.
 */
#include <gtest/gtest.h>

#include "app/app_info.h"
#include "fakes/fake_internet.h"
#include "fakes/scripted_user.h"
#include "lang/language.h"
#include "ui/model/web_page.h"

namespace kelvane {
namespace {

const std::vector<std::wstring> kPages = {L"https://kelvane.org/help/", L"https://kelvane.org/mirror/help/"};

struct Web {
  fakes::FakeInternet internet;
  fakes::ScriptedUser user;
  Language english;
  // The owner value 42 is checked to reach both the browser call and the warning box.
  bool Open() { return OpenWebPage(42, kPages, internet, user, english); }
};

TEST(OpenWebPage, OpensTheFirstPageThatAnswersWithAFullProbe) {
  Web w;
  w.internet.SetPage(kPages[0], 5000);
  EXPECT_TRUE(w.Open());
  EXPECT_EQ(w.internet.opened(), std::vector<std::wstring>{kPages[0]});
  EXPECT_EQ(w.internet.probed(), std::vector<std::wstring>{kPages[0]});
  EXPECT_EQ(w.internet.last_agent(), L"Kelvane 1.51");  // the application title, with the version
  EXPECT_EQ(w.internet.last_owner(), 42u);
  EXPECT_TRUE(w.user.boxes().empty());
}

TEST(OpenWebPage, FallsBackOnAShortPageANoAnswerOrAFailedBrowser) {
  struct Case {
    const char* what;
    std::optional<std::size_t> first_page;
    bool browser_fails_first;
  };
  const Case cases[] = {
      {"shorter than 1024 bytes", 1023, false},
      {"no answer", std::nullopt, false},
      {"browser failed", 1024, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Web w;
    // Leaving first_page empty registers no page for the first address, which is the no-answer
    // case.
    if (c.first_page) w.internet.SetPage(kPages[0], *c.first_page);
    if (c.browser_fails_first) w.internet.FailBrowserFor(kPages[0]);
    w.internet.SetPage(kPages[1], 1024);
    EXPECT_TRUE(w.Open());
    EXPECT_EQ(w.internet.opened(), std::vector<std::wstring>{kPages[1]});
  }
}

TEST(OpenWebPage, WarnsWithoutAConnectionAndWhenNoPageOpens) {
  Web offline;
  offline.internet.SetConnected(false);
  offline.internet.SetPage(kPages[0], 2048);
  EXPECT_FALSE(offline.Open());
  // Without a connection nothing is probed, even though the first page would answer with 2048
  // bytes.
  EXPECT_TRUE(offline.internet.probed().empty());
  ASSERT_EQ(offline.user.boxes().size(), 1u);
  EXPECT_EQ(offline.user.boxes()[0].text, L"No internet connection detected !");

  Web nothing;
  nothing.internet.SetPage(kPages[1], 10);
  EXPECT_FALSE(nothing.Open());
  // Both addresses are probed, and the second answers with only 10 bytes, which is below the
  // 1024-byte minimum, so neither opens.
  EXPECT_EQ(nothing.internet.probed(), kPages);
  ASSERT_EQ(nothing.user.boxes().size(), 1u);
  const MessageBoxRequest& box = nothing.user.boxes()[0];
  EXPECT_EQ(box.text,
            L"Help site not found, error opening browser or your antivirus is blocking the connection !");
  EXPECT_EQ(box.caption, L"Warning");
  EXPECT_EQ(box.icon, MessageIcon::Warning);
  EXPECT_EQ(box.buttons, MessageButtons::Ok);
  EXPECT_EQ(box.owner, 42u);
}

TEST(OpenWebPage, EverySystemMenuItemHasTwoAddressesOfThisProject) {
  for (const SystemMenuItem& item : kSystemMenuItems) {
    for (const wchar_t* address : item.addresses) {
      EXPECT_EQ(std::wstring(address).rfind(L"https://kelvane.org/", 0), 0u) << item.caption;
    }
  }
  // Item index 3 must share its address list with the help page addresses.
  EXPECT_EQ(kSystemMenuItems[3].addresses, kHelpPageAddresses);
}

}  // namespace
}  // namespace kelvane
