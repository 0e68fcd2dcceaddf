/*
 * Checks how captions get their access keys. Each caption in turn takes a letter or digit not yet
 * taken, preferring the start of a word, and an & already in the caption is doubled.
 * WithoutAccessKey turns a marked caption back into the text shown.
 */
#include "ui/model/access_keys.h"

#include <gtest/gtest.h>

namespace kelvane {
namespace {

using Captions = std::vector<std::wstring>;

TEST(AccessKeys, EachCaptionGetsAFreeLetterWordStartsFirst) {
  struct Case {
    const char* what;
    Captions captions;
    std::wstring taken;
    Captions expected;
  };
  // Letters taken by earlier captions block later ones. In the case ab, ba, ab the third caption
  // finds both letters taken and gets no key.
  const Case cases[] = {
      {"first letters", {L"Type:", L"Name:", L"Mode to load the VM:"}, L"", {L"&Type:", L"&Name:", L"&Mode to load the VM:"}},
      {"a later word's start before any other letter",
       {L"VM name:", L"VM path:", L"Memory (MB):"},
       L"",
       {L"&VM name:", L"VM &path:", L"&Memory (MB):"}},
      {"no free word start: the first free letter", {L"Name:", L"Nano"}, L"", {L"&Name:", L"N&ano"}},
      {"letters compare without case, `taken` counts", {L"ok", L"Open"}, L"O", {L"o&k", L"O&pen"}},
      {"no free letter at all: no key", {L"ab", L"ba", L"ab"}, L"", {L"&ab", L"&ba", L"ab"}},
      {"the caption's own & shows as itself", {L"Tom & Jerry"}, L"t", {L"Tom && &Jerry"}},
      {"only ASCII letters and digits", {L"Übersicht", L"ÄÖ 2"}, L"", {L"Ü&bersicht", L"ÄÖ &2"}},
      {"a letter outside ASCII belongs to its word", {L"für Rot"}, L"f", {L"für &Rot"}},
      {"nothing to mark", {L"...", L""}, L"", {L"...", L""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(WithAccessKeys(c.captions, c.taken), c.expected);
  }
}

TEST(AccessKeys, TheCaptionAsItShows) {
  EXPECT_EQ(WithoutAccessKey(L"VM &path:"), L"VM path:");
  EXPECT_EQ(WithoutAccessKey(L"Tom && &Jerry"), L"Tom & Jerry");
  EXPECT_EQ(WithoutAccessKey(L"Start"), L"Start");
  // A trailing & with nothing after it is left as it is.
  EXPECT_EQ(WithoutAccessKey(L"end&"), L"end&");
}

}  // namespace
}  // namespace kelvane
