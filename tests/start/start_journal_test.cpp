// The Start journal's text: everything a Start notes comes back as it was, whatever the
// characters of its paths, names and lists; a text that is not a whole journal of this version is
// refused rather than read in part.
#include <gtest/gtest.h>

#include "start/start_journal.h"

namespace kelvane {
namespace {

StartJournal FullJournal() {
  StartJournal j;
  j.program = {4242, 133'512'345'678'901'234ull};
  j.started = L"2026-01-15 10:00:00";
  j.entry = L"Lab 100% \"Büro\"\tTab";
  j.type = VMType::VirtualBox;
  j.log = L"C:\\Users\\ann\\AppData\\Roaming\\kelvane\\Logs\\start-2026-01-15-100000.log";
  j.drives = {"Acme Flash, 14.9 GB", "Caf\xE9 Card, 7.45 GB"};
  j.volumes = {L"\\\\.\\E:", L"\\\\?\\Volume{6a1f0e52-0000-0000-0000-100000000000}\\"};
  MountedPartition mount{DriveNumber(2), "/dev/sdb1", "/media/ann/MY STICK\t%", "vfat", "rw,nosuid",
                         "rw,fmask=0022", 1, "1234-ABCD"};
  j.partitions.push_back({"Acme Flash, 14.9 GB", mount});
  mount.partition = 0;
  mount.uuid.clear();
  mount.device = "/dev/sdc";
  j.partitions.push_back({"", mount});
  ListsBefore lists;
  lists.media_registry = ListBefore{ListBefore::Form::Missing, {}};
  lists.hard_disks = ListBefore{ListBefore::Form::Text, "\r\n      \r\n    "};
  lists.controllers.push_back({L"SATA Controller", ListBefore{ListBefore::Form::EmptyTag, {}}});
  lists.controllers.push_back({L"IDE", ListBefore{ListBefore::Form::Text, ""}});
  j.settings_file = JournalSettingsFile{L"C:\\VMs\\Boot Lab\\Boot Lab.vbox", L"c4a7e2b9-1d3f-4a86-b5c0-e9f8d7c6b5a4",
                                        lists};
  j.descriptors.push_back({L"C:\\VMs\\Boot Lab\\KELVDrive000.vmdk", 631, 0xFEDCBA9876543210ull});
  j.uefi_store = L"C:\\Users\\ann\\AppData\\Roaming\\kelvane\\uefi\\Lab.fd";
  j.hypervisor = ProcessStamp{5150, 7};
  return j;
}

TEST(StartJournal, EverythingAStartNotesComesBackAsItWas) {
  const StartJournal full = FullJournal();
  const std::wstring text = JournalText(full);
  EXPECT_EQ(text[0], L'\xFEFF');
  EXPECT_EQ(ParseJournal(text), full);
  // One line per note, none cut by what the values hold.
  EXPECT_EQ(std::count(text.begin(), text.end(), L'\n'), 21);

  StartJournal empty;
  empty.program = {1, 2};
  EXPECT_EQ(ParseJournal(JournalText(empty)), empty);
  EXPECT_FALSE(empty.HasWork());
  EXPECT_TRUE(full.HasWork());
}

TEST(StartJournal, AnythingButAWholeJournalIsRefused) {
  const std::wstring good = JournalText(FullJournal());
  const auto replaced = [&](const std::wstring& from, const std::wstring& to) {
    std::wstring text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  const std::wstring refused[] = {
      L"",
      good.substr(0, 60),                                // cut short: no Entry
      replaced(L"[StartJournal]", L"[Entries]"),         // another file
      replaced(L"Version=1", L"Version=2"),              // a later program's journal
      replaced(L"Version=1\r\n", L""),                   // no version
      replaced(L"Program=", L"Programm="),               // a key it does not know
      replaced(L"Program=4242\t", L"Program=42x2\t"),    // not a number
      replaced(L"Volume=\\\\.\\E:", L"Volume="),          // no volume
      replaced(L"%09", L"%0"),                           // a broken escape
      replaced(L"%09", L"%G9"),                          //
      replaced(L"\tText\t", L"\tWritten\t"),             // a list form it does not know
      replaced(L"Hypervisor=5150\t7", L"Hypervisor=5150"),
      replaced(L"Descriptor=", L"Descriptor=C:\\x.vmdk\t1\r\nDescriptor="),
  };
  for (const std::wstring& text : refused) {
    EXPECT_EQ(ParseJournal(text), std::nullopt) << std::string(text.begin(), text.end());
  }
}

TEST(StartJournal, TheHashTellsContentsApart) {
  const std::string a = "# Disk DescriptorFile\nCID=0a1b2c3d\n";
  const std::string b = "# Disk DescriptorFile\nCID=0a1b2c3e\n";
  const auto hash = [](const std::string& s) {
    return ContentHash({reinterpret_cast<const std::uint8_t*>(s.data()), s.size()});
  };
  EXPECT_EQ(hash(a), hash(a));
  EXPECT_NE(hash(a), hash(b));
  EXPECT_EQ(hash(""), 0xCBF29CE484222325ull);  // FNV-1a's offset basis
}

}  // namespace
}  // namespace kelvane
