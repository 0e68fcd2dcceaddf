/*
 * Checks what a screen reader is given for a row of the main list and for the side buttons.
 * DescribeRow joins each shown cell as caption and value, puts image cells into words, and names
 * the row after its name cell or else its first text. KeyOfButton gives the shortcut that does
 * what a button does. The menu still holds that shortcut while its row items are greyed, and loses
 * it once the Esc shortcut is removed.
 */
#include "ui/model/accessible_texts.h"

#include <gtest/gtest.h>

#include "ui/model/list_columns.h"

namespace kelvane {
namespace {

// Only the last three texts appear in the expected rows: the two drive marks become attached and
// not attached, and the icon cell is captioned Type.
const AccessibleTexts kTexts{L"Press", L"attached", L"not attached", L"Type"};

TEST(AccessibleRows, EveryShownColumnInWordsWithTheImagesSpelledOut) {
  const std::vector<ShownCell> cells = {
      {kIconTag, L"", L"", kImageQemu},
      {kNumberTag, L"#", L"03"},
      {kNameTag, L"Name", L"Rescue stick"},
      {kVMNameTag, L"VM name", L""},
      {kFirstDriveTag, L"First drive", L"Kingston DataTraveler, 8 GB", kImageDrivePresent},
      {kSecondDriveTag, L"Second drive", L"Acme Card, 7.45 GB", kImageDriveAbsent},
  };
  // The VM name cell with an empty value is left out of the description.
  EXPECT_EQ(DescribeRow(cells, kTexts),
            (RowForReader{L"Rescue stick",
                          L"Type: QEMU; #: 03; Name: Rescue stick; First drive: Kingston DataTraveler, 8 GB, attached; "
                          L"Second drive: Acme Card, 7.45 GB, not attached"}));
  // A drive cell whose mark is cleared says nothing about it; with the name column hidden the
  // row is named after the first text it shows.
  const std::vector<ShownCell> fewer = {
      {kIconTag, L"", L"", kImageVirtualBox},
      {kVMNameTag, L"VM name", L"Debian 12"},
      {kSecondDriveTag, L"Second drive", L"Acme Card, 7.45 GB", kNoImage},
  };
  EXPECT_EQ(DescribeRow(fewer, kTexts),
            (RowForReader{L"Debian 12", L"Type: VirtualBox; VM name: Debian 12; Second drive: Acme Card, 7.45 GB"}));
}

TEST(AccessibleButtons, EachSideButtonNamesTheKeyThatDoesTheSame) {
  ListMenu menu;
  EXPECT_EQ(KeyOfButton(kIdStart, menu), Shortcut::Enter);
  EXPECT_EQ(KeyOfButton(kIdAdd, menu), Shortcut::Insert);
  EXPECT_EQ(KeyOfButton(kIdEdit, menu), Shortcut::E);
  EXPECT_EQ(KeyOfButton(kIdDelete, menu), Shortcut::Delete);
  EXPECT_EQ(KeyOfButton(kIdOptions, menu), Shortcut::CtrlP);
  EXPECT_EQ(KeyOfButton(kIdExit, menu), Shortcut::Esc);
  // Greyed row items: their twins carry the keys.
  menu.DisableRowItems();
  EXPECT_EQ(KeyOfButton(kIdEdit, menu), Shortcut::E);
  EXPECT_EQ(KeyOfButton(kIdDelete, menu), Shortcut::Delete);
  menu.RemoveEscapeShortcut();
  EXPECT_EQ(KeyOfButton(kIdExit, menu), std::nullopt);
}

}  // namespace
}  // namespace kelvane
