/*
 * Puts into words what a screen reader needs beyond the captions. Texts come from the language's
 * Additions section, each with its English default. KeyOfButton finds the acting key for a side
 * button through ListMenu. DescribeRow turns the list's shown cells into a name and a description,
 * using words for the images.
 */
#include "ui/model/accessible_texts.h"

#include "ui/model/list_columns.h"

namespace kelvane {

AccessibleTexts LoadAccessibleTexts(const Language& l) {
  const auto text = [&](const char* key, const char* english) {
    return l.GetLangText(LangSection::Additions, {"Accessibility", key}, english);
  };
  return {text("Press", "Press"), text("Attached", "attached"), text("NotAttached", "not attached"),
          text("Type", "Type")};
}

std::wstring KeyDescription(const Language& language, const std::wstring& key_name) {
  return language.GetLangTextFmt(LangSection::Additions, {"Accessibility", "Key"}, "Key: %s", {key_name});
}

// Matches by action, not by command id, so a button and a key that send different commands for the
// same action still pair. The first acting accelerator in the menu's order is returned.
std::optional<Shortcut> KeyOfButton(MainCommand button, const ListMenu& menu) {
  const MainAction action = ActionOf(button);
  for (const Accelerator& a : menu.Accelerators()) {
    if (ActionOf(a.command) == action) return a.key;
  }
  return std::nullopt;
}

RowForReader DescribeRow(const std::vector<ShownCell>& cells, const AccessibleTexts& texts) {
  RowForReader row;
  bool named = false;
  for (const ShownCell& cell : cells) {
    std::wstring value = cell.text;
    std::wstring caption = cell.caption;
    // The icon column has no caption or text: its value comes from the image, and is empty for any
    // other image.
    if (cell.tag == kIconTag) {
      caption = texts.type;
      value = cell.image == kImageQemu ? L"QEMU" : cell.image == kImageVirtualBox ? L"VirtualBox" : L"";
    } else if (cell.image == kImageDrivePresent || cell.image == kImageDriveAbsent) {
      value += L", " + (cell.image == kImageDrivePresent ? texts.attached : texts.not_attached);
    }
    // Named after the entry; with its column hidden, after the first text the row shows.
    if (cell.tag == kNameTag || (!named && row.name.empty() && cell.tag != kIconTag)) row.name = cell.text;
    named = named || cell.tag == kNameTag;
    // Cells with an empty value are left out of the description but can still name the row.
    if (value.empty()) continue;
    if (!row.description.empty()) row.description += L"; ";
    row.description += caption + L": " + value;
  }
  return row;
}

}  // namespace kelvane
