/*
 * Tests the VMDK descriptor step against an in-memory room of fake files, disks, GUIDs and clock.
 * PrepareDescriptors writes one text descriptor per chosen physical drive into the VM folder. It
 * reuses an earlier file whose content begins with the current text, deletes other stale ones, and
 * otherwise takes the lowest free name from KELVDrive000 to KELVDriveFFF. It takes stored CID and
 * UUID values or draws fresh ones, and it pauses after each write attempt. DeleteDescriptors
 * removes the files after the VM; golden files pin the output bytes, and handle counts check that
 * everything opened was closed.
 */
#include <gtest/gtest.h>

#include "vbox/descriptor_text.h"
#include "vbox/descriptors.h"
#include "vbox/id_generator.h"
#include "vbox_test_kit.h"

namespace kelvane::testing {
namespace {

const std::wstring kFolder = L"C:\\VMs\\XP\\";

// Holds one run's inputs and output; ids and registered persist across Run, so tests can inspect
// what PrepareDescriptors stored back or appended.
struct Prepared {
  VBoxRoom room;
  LastUsedIds ids;
  std::vector<std::wstring> registered;
  PreparedDescriptors result;

  PreparedDescriptors Run(DriveNumber first, DriveNumber second = NoDrive) {
    // The folder is created without its trailing backslash, while kFolder keeps the backslash for
    // joining file names.
    room.files.AddDirectory(L"C:\\VMs\\XP");
    result = PrepareDescriptors(room.services, kFolder, first, second, ids, registered);
    return result;
  }
  std::string File(const std::wstring& name) {
    const auto bytes = room.files.Contents(kFolder + name);
    // A missing file reads as the sentinel "<missing>", so a deletion can be asserted with one
    // string comparison.
    return bytes ? AsText(*bytes) : std::string("<missing>");
  }
};

TEST(Descriptors, GoldenFiles) {
  const struct {
    const char* golden;
    std::optional<std::int64_t> length;
  } cases[] = {
      {"golden/descriptor-8004304896.vmdk", 8'004'304'896},   // 15,633,408 sectors, 15,509 cylinders
      {"golden/descriptor-cylinder-cap.vmdk", 32'017'219'584},  // 62,533,632 sectors, capped
      {"golden/descriptor-unreadable-size.vmdk", std::nullopt},  // 2^32 sectors
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.golden);
    Prepared p;
    fakes::FakeDrive drive;
    // An empty optional leaves the drive length unreadable, which is the case behind the
    // 2^32-sector golden file.
    drive.length = c.length;
    p.room.disks.AddDrive(1, drive);
    // A single drive occupies slot 0 and is written as KELVDrive000.
    ASSERT_TRUE(p.Run(DriveNumber(1)).ok);
    EXPECT_EQ(p.result.slots[0].path, kFolder + L"KELVDrive000.vmdk");
    ExpectGolden(AsBytes(p.File(L"KELVDrive000.vmdk")), c.golden);
    // Both counts at zero show that the size query and the descriptor write closed every handle
    // they opened.
    EXPECT_EQ(p.room.disks.open_handles(), 0);
    EXPECT_EQ(p.room.files.open_handles(), 0);
  }
}

TEST(Descriptors, SectorAndCylinderArithmetic) {
  // 8,004,304,896 / 512 is exactly 15,633,408; 1023 bytes still count as one sector, and an
  // unknown length gives 2^32 sectors.
  EXPECT_EQ(DescriptorSectors(8'004'304'896u), 15'633'408u);
  EXPECT_EQ(DescriptorSectors(1023u), 1u);
  EXPECT_EQ(DescriptorSectors(std::nullopt), 4'294'967'296u);
  // The expected pairs match the sector count divided by 1008, rounded down and capped at 16,383.
  // For example, 15,633,408 / 1008 = 15,509.3, and 16,514,064 = 1008 × 16,383 is the first count
  // that reaches the cap.
  EXPECT_EQ(DescriptorCylinders(15'633'408), 15'509u);
  EXPECT_EQ(DescriptorCylinders(16'514'063), 16'382u);
  EXPECT_EQ(DescriptorCylinders(16'514'064), 16'383u);
  EXPECT_EQ(DescriptorCylinders(4'294'967'296u), 16'383u);
}

TEST(Descriptors, IdentifiersFromAGuid) {
  // The same GUID is queued once for each identifier drawn below; the image UUID is its registry
  // form lower-cased and without braces.
  const Guid guid{0x0F1E2D3C, 0x4B5A, 0x6978, {0x87, 0x96, 0xA5, 0xB4, 0xC3, 0xD2, 0xE1, 0xF0}};
  EXPECT_EQ(FormatGuidRegistryForm(guid), L"{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}");
  VBoxRoom room;
  room.guids.Queue(guid);
  room.guids.Queue(guid);
  EXPECT_EQ(room.ids.NewDescriptorCid(), "024a77be");
  EXPECT_EQ(room.ids.NewImageUuid(), "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0");
}

TEST(Descriptors, RandomIdentifiersWithoutGuids) {
  // With every GUID request failing, both identifiers take the fallback path, and the checks pin
  // only their shape: 8 lowercase hex digits, and 36 characters with dashes at 8, 13, 18 and 23.
  auto take = [](fakes::FakeClock& clock) {
    fakes::FakeGuids guids;
    guids.FailAll();
    IdGenerator ids(guids, clock);
    return std::pair{ids.NewDescriptorCid(), ids.NewImageUuid()};
  };
  fakes::FakeClock clock;
  const auto [cid, uuid] = take(clock);
  EXPECT_EQ(cid.size(), 8u);
  EXPECT_EQ(cid.find_first_not_of("0123456789abcdef"), std::string::npos);
  ASSERT_EQ(uuid.size(), 36u);
  for (std::size_t i = 0; i < uuid.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    EXPECT_EQ(uuid[i] == '-', dash) << uuid;
    if (!dash) {
      EXPECT_NE(std::string("0123456789abcdef").find(uuid[i]), std::string::npos) << uuid;
    }
  }
  fakes::FakeClock same_start;
  EXPECT_EQ(take(same_start), std::pair(cid, uuid));  // seeded from the clock
}

TEST(Descriptors, StoredIdentifiersAreReused) {
  Prepared p;
  p.room.disks.AddDrive(1, {});
  p.room.disks.AddDrive(2, {});
  // The first drive's CID and UUID are stored and the second drive's two are empty, so only the
  // second drive draws new identifiers.
  p.ids = {"0a1b2c3d", "11111111-2222-4333-8444-555555555555", "", ""};
  // This UUID counts as already registered, so a fresh UUID equal to it is passed over.
  p.registered = {L"22222222-3333-4444-8555-666666666666"};
  // The second drive's first new CID equals the first drive's, so it takes the next one; its
  // first new UUID is registered already, so it takes the next one too.
  const Guid same_cid{0x0000A000, 0x100B, 0x0020, {0x0C, 0x00, 0x00, 0x30, 0x00, 0x00, 0xD0, 0x00}};
  const Guid clash{0x22222222, 0x3333, 0x4444, {0x85, 0x55, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66}};
  p.room.guids.Queue(same_cid);
  p.room.guids.Queue(Guid{0x12345678, 0x9ABC, 0xDEF0, {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0}});
  p.room.guids.Queue(clash);
  ASSERT_TRUE(p.Run(DriveNumber(1), DriveNumber(2)).ok);
  EXPECT_EQ(p.result.slots[0].cid, "0a1b2c3d");
  EXPECT_EQ(p.result.slots[0].image_uuid, "11111111-2222-4333-8444-555555555555");
  EXPECT_EQ(p.result.slots[1].cid, "159cf27d");
  // The new CID is also written back into ids, so a later start reuses it.
  EXPECT_EQ(p.ids.second_content_id, "159cf27d");
  EXPECT_EQ(p.result.slots[1].image_uuid, "a1b2c3d4-0001-4000-8000-000000000001");
  EXPECT_EQ(p.ids.second_disk_id, "a1b2c3d4-0001-4000-8000-000000000001");
  // After the entry that was already there, registered gains the first drive's stored UUID and
  // then the second drive's new one.
  EXPECT_EQ(p.registered,
            (std::vector<std::wstring>{L"22222222-3333-4444-8555-666666666666",
                                       L"11111111-2222-4333-8444-555555555555",
                                       std::wstring(p.ids.second_disk_id.begin(), p.ids.second_disk_id.end())}));
  EXPECT_EQ(p.result.slots[1].path, kFolder + L"KELVDrive001.vmdk");
  // Two descriptors are written, so there are two 200 ms pauses.
  EXPECT_EQ(p.room.clock.sleeps(),
            (std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(200), std::chrono::milliseconds(200)}));
}

TEST(Descriptors, EarlierFilesAreReusedOrRemoved) {
  Prepared first_start;
  first_start.room.disks.AddDrive(1, {});
  ASSERT_TRUE(first_start.Run(DriveNumber(1)).ok);
  // A fresh run's text for drive 1 with the same ids is the reference that earlier files are
  // compared against.
  const std::string text = first_start.result.slots[0].text;

  Prepared p;
  p.room.disks.AddDrive(1, {});
  p.ids = first_start.ids;
  p.room.files.AddFile(kFolder + L"KELVDrive000.vmdk", AsBytes("other drive"));     // stale: deleted
  p.room.files.AddFile(kFolder + L"KELVDrive004.vmdk", AsBytes("locked"));          // cannot be opened
  p.room.files.Fail(fakes::FsCall::OpenForReading, 32, kFolder + L"KELVDrive004.vmdk");
  p.room.files.AddFile(kFolder + L"KELVDrive00A.vmdk", AsBytes(text + "# more\n"));  // begins with it: kept
  p.room.files.AddFile(kFolder + L"KELVDrive00B.vmdk", AsBytes(text));              // no slot left: deleted
  p.room.files.AddFile(kFolder + L"KELVDriveXYZ.vmdk", AsBytes("not ours"));         // not a descriptor name
  ASSERT_TRUE(p.Run(DriveNumber(1)).ok);
  // KELVDrive00A is reused because its content begins with the current descriptor text, so nothing
  // is created and no pause is taken.
  EXPECT_EQ(p.result.slots[0].path, kFolder + L"KELVDrive00A.vmdk");
  EXPECT_EQ(p.File(L"KELVDrive00A.vmdk"), text + "# more\n");
  EXPECT_EQ(p.File(L"KELVDrive000.vmdk"), "<missing>");
  EXPECT_EQ(p.File(L"KELVDrive00B.vmdk"), "<missing>");
  EXPECT_EQ(p.File(L"KELVDriveXYZ.vmdk"), "not ours");
  EXPECT_EQ(p.File(L"KELVDrive004.vmdk"), "locked");
  EXPECT_EQ(p.room.files.CountCalls(L"CreateForWriting"), 0);
  EXPECT_TRUE(p.room.clock.sleeps().empty());
  // Reading the earlier files for comparison leaves no handle open.
  EXPECT_EQ(p.room.files.open_handles(), 0);
}

TEST(Descriptors, NewFilesTakeTheLowestFreeNames) {
  Prepared p;
  p.room.disks.AddDrive(3, {});
  p.room.files.AddFile(kFolder + L"KELVDrive000.vmdk", AsBytes("locked"));
  p.room.files.Fail(fakes::FsCall::OpenForReading, 32, kFolder + L"KELVDrive000.vmdk");
  ASSERT_TRUE(p.Run(NoDrive, DriveNumber(3)).ok);  // only the second drive
  // Slot 0 stays unplaced and keeps an empty CID. The second drive takes KELVDrive001 because
  // KELVDrive000 cannot be opened and so counts as taken.
  EXPECT_FALSE(p.result.slots[0].placed);
  EXPECT_EQ(p.result.slots[1].path, kFolder + L"KELVDrive001.vmdk");
  EXPECT_EQ(p.ids.first_content_id, "");
  // The descriptor refers to the physical drive by its device path, with 0 after it on the FLAT
  // line.
  EXPECT_NE(p.File(L"KELVDrive001.vmdk").find("FLAT \"\\\\.\\PhysicalDrive3\" 0\n"), std::string::npos);
}

TEST(Descriptors, NoFreeName) {
  Prepared p;
  p.room.disks.AddDrive(1, {});
  // All 4096 names from 000 to FFF exist and every open for reading fails with error 32, so none
  // can be checked or reused.
  for (unsigned i = 0; i < 4096; ++i) p.room.files.AddFile(kFolder + DescriptorFileName(i), AsBytes("x"));
  p.room.files.Fail(fakes::FsCall::OpenForReading, 32);
  EXPECT_FALSE(p.Run(DriveNumber(1)).ok);
  EXPECT_EQ(p.result.reason.rfind(L"unable to find an unused vmdk file name in\r\n\"KELVDrive000..KELVDriveFFF\"", 0), 0u);
  // Nothing was written, so no pause follows.
  EXPECT_TRUE(p.room.clock.sleeps().empty());
}

TEST(Descriptors, WriteFailures) {
  const struct {
    const char* what;
    std::function<void(fakes::FakeFileSystem&)> arrange;
    const wchar_t* reason;
  } cases[] = {
      {"cannot create", [](fakes::FakeFileSystem& f) { f.Fail(fakes::FsCall::CreateForWriting, 5); },
       L"error writing in \"C:\\VMs\\XP\\KELVDrive000.vmdk\",\r\nplease remove the write protection.\r\n\r\n"
       L"System message: System error 5."},
      {"short write", [](fakes::FakeFileSystem& f) { f.LimitWrites(100); },
       L"error writing in \"C:\\VMs\\XP\\KELVDrive000.vmdk\",\r\nplease free some space or check the "
       L"volume 'C:' for errors.\r\n\r\nSystem message: System error 112."},
      {"cannot take the name", [](fakes::FakeFileSystem& f) { f.Fail(fakes::FsCall::MoveReplacing, 32); },
       L"error writing in \"C:\\VMs\\XP\\KELVDrive000.vmdk\",\r\nplease remove the write protection or "
       L"check the volume 'C:' for errors.\r\nSystem message: System error 32."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Prepared p;
    p.room.disks.AddDrive(1, {});
    // Each case breaks a different step: creating the file, writing past 100 bytes, or the final
    // move onto the name. The reason text changes with the step, and every failure leaves no
    // descriptor behind.
    c.arrange(p.room.files);
    EXPECT_FALSE(p.Run(DriveNumber(1)).ok);
    EXPECT_EQ(p.result.reason, c.reason);
    EXPECT_EQ(p.File(L"KELVDrive000.vmdk"), "<missing>");
    EXPECT_EQ(p.room.clock.sleeps().size(), 1u);  // the pause follows a failed write too
  }
}

TEST(Descriptors, DeletedAfterTheVM) {
  VBoxRoom room;
  room.files.AddFile(kFolder + L"KELVDrive000.vmdk", AsBytes("a"));
  room.files.AddFile(L"D:\\Elsewhere\\KELVDrive001.vmdk", AsBytes("b"));
  room.files.AddFile(kFolder + L"KELVDrive002.vmdk", AsBytes("c"));
  room.files.Fail(fakes::FsCall::RemoveFile, 5, kFolder + L"KELVDrive002.vmdk");
  // Relative locations are joined to the VM folder and absolute ones are used as given. A failure
  // on the first entry does not stop the later deletions, and its reason is returned with ok
  // false.
  const DescriptorDeletion deleted =
      DeleteDescriptors(room.services,
                        {{L"u1", L"KELVDrive002.vmdk"}, {L"u2", L"D:\\Elsewhere\\KELVDrive001.vmdk"},
                         {L"u3", L"KELVDrive000.vmdk"}},
                        kFolder);
  EXPECT_FALSE(deleted.ok);
  EXPECT_EQ(deleted.reason, L"Could not delete the file \"C:\\VMs\\XP\\KELVDrive002.vmdk\" !\r\nSystem message: System error 5.");
  EXPECT_FALSE(room.files.FileExists(kFolder + L"KELVDrive000.vmdk"));
  EXPECT_FALSE(room.files.FileExists(L"D:\\Elsewhere\\KELVDrive001.vmdk"));
}

}  // namespace
}  // namespace kelvane::testing
