// The QEMU command line as QEMU receives it, built by real Starts in the machine disks.
#include <gtest/gtest.h>

#include "qemu/qemu_command_line.h"
#include "start_room.h"

namespace kelvane {
namespace {

// The line's start up to the drive number, for cases whose number is not 2.
constexpr const wchar_t* kHead = L"\"C:\\Q\\qemu.exe\"  -drive file=\\\\.\\PhysicalDrive";
// The default entry's line up to its first drive, drive 2 at index 0, without the ",format=raw"
// that a known QEMU version adds.
constexpr const wchar_t* kStick = L"\"C:\\Q\\qemu.exe\"  -drive file=\\\\.\\PhysicalDrive2,if=ide,index=0,media=disk,snapshot=off";
// The second drive's segment, drive 3 at index 1. It starts with a space so it can follow kStick
// directly.
constexpr const wchar_t* kCard = L" -drive file=\\\\.\\PhysicalDrive3,if=ide,index=1,media=disk,snapshot=off";

void TwoDrives(StartRoom& r) {
  // Both are needed: a second drive named while the option is off is never resolved (see "second
  // drive named but not offered").
  r.settings.ShowSecondDriveOption = true;
  r.entry().SecondDriveName = kCardName;
}
void WithImage(StartRoom& r) {
  // The file must exist in the fake files; a missing image is asked about instead.
  r.files.AddFile(L"D:\\img\\data.img", {});
  r.entry().InternalHDD = L"D:\\img\\data.img";
}
void WithIso(StartRoom& r) {
  r.files.AddFile(L"D:\\iso\\boot.iso", {});
  r.entry().CDDVDName = L"D:\\iso\\boot.iso";
  r.entry().CDDVDType = CdDvdType::File;
}
void WithCdDevice(StartRoom& r) {
  // Two devices, so the entry's name has to pick the second. Its R: volume is a CD-ROM with a
  // medium, and the line hands it over as "r:".
  r.cdroms.Add("D:", "Other DVD");
  r.cdroms.Add("R:", "Acme DVD Writer");
  r.disks.AddVolume('R', {DriveType::CdRom, std::nullopt});
  r.entry().CDDVDName = L"Acme DVD Writer";
}

// One expected line per arranged room; `arrange` changes a fresh StartRoom before its Start.
struct GoldenLine {
  const char* name;
  void (*arrange)(StartRoom&);
  std::wstring line;
};

TEST(QemuCommandLine, GoldenLines) {
  // The default entry's parameters "-boot c", its 512 MB and Sound Blaster 16 in the form without
  // a known version.
  const std::wstring tail = L" -boot c -m 512 -soundhw sb16";
  const GoldenLine cases[] = {
      {"the example", [](StartRoom&) {}, kStick + tail},
      {"two drives", TwoDrives, kStick + std::wstring(kCard) + tail},
      {"image beside one drive", WithImage,
       kStick + std::wstring(L" -boot c -hdb \"D:\\img\\data.img\" -m 512 -soundhw sb16")},
      {"image beside two drives",
       [](StartRoom& r) { TwoDrives(r), WithImage(r); },
       kStick + std::wstring(kCard) + L" -boot c -hdc \"D:\\img\\data.img\" -m 512 -soundhw sb16"},
      {"image beside two drives and a CD/DVD",
       [](StartRoom& r) { TwoDrives(r), WithImage(r), WithIso(r); },
       kStick + std::wstring(kCard) +
           L" -boot c -hdd \"D:\\img\\data.img\" -cdrom \"D:\\iso\\boot.iso\" -m 512 -soundhw sb16"},
      {"one drive and a CD/DVD image keeps -hdb",
       [](StartRoom& r) { WithImage(r), WithIso(r); },
       kStick + std::wstring(L" -boot c -hdb \"D:\\img\\data.img\" -cdrom \"D:\\iso\\boot.iso\" -m 512 -soundhw sb16")},
      {"ISO image", WithIso, kStick + std::wstring(L" -boot c -cdrom \"D:\\iso\\boot.iso\" -m 512 -soundhw sb16")},
      {"CD/DVD device with a medium", WithCdDevice, kStick + std::wstring(L" -boot c -cdrom r: -m 512 -soundhw sb16")},
      {"CD/DVD device without a medium, answered Yes",
       [](StartRoom& r) {
         WithCdDevice(r);
         // The medium check fails as not ready, so the user is asked. Yes keeps the device on the
         // line.
         r.disks.FailControl(ioctl::kStorageCheckVerify2, 21);  // ERROR_NOT_READY
         r.user.Answer(MessageResult::Yes);
       },
       kStick + std::wstring(L" -boot c -cdrom r: -m 512 -soundhw sb16")},
      {"missing image and device, both answered Yes",
       [](StartRoom& r) {
         r.entry().InternalHDD = L"D:\\gone.img";
         r.entry().CDDVDName = L"Gone DVD";
         // One Yes per question, queued in order. Neither the image nor the device appears on the
         // line.
         r.user.Answer(MessageResult::Yes);
         r.user.Answer(MessageResult::Yes);
       },
       kStick + tail},
      {"first drive missing, answered Yes",
       [](StartRoom& r) {
         r.entry().FirstDriveName = "Gone Stick, 1.9 GB";
         // The missing drive's number prints as -1 in the physical drive path.
         r.user.Answer(MessageResult::Yes);
       },
       kHead + std::wstring(L"-1,if=ide,index=0,media=disk,snapshot=off") + tail},
      {"second drive named but not offered",  // ShowSecondDriveOption off: never resolved
       [](StartRoom& r) { r.entry().SecondDriveName = kCardName; },
       kStick + std::wstring(L" -drive file=\\\\.\\PhysicalDrive-1,if=ide,index=1,media=disk,snapshot=off") + tail},
      {"no parameters", [](StartRoom& r) { r.entry().ExeParams.clear(); },
       kStick + std::wstring(L"  -m 512 -soundhw sb16")},
      {"parameters with their own -m", [](StartRoom& r) { r.entry().ExeParams = L"-m 64 -boot c"; },
       kStick + std::wstring(L" -m 64 -boot c -m 512 -soundhw sb16")},
      {"QEMU 7.2", [](StartRoom& r) { r.versions.Set(kQemuPath, {7, 2, 0, 0}); },
       kStick + std::wstring(L",format=raw -boot c -m 512 -audio dsound,model=sb16")},
      {"QEMU 7.1", [](StartRoom& r) { r.versions.Set(kQemuPath, {7, 1, 0, 0}); },
       kStick + std::wstring(L",format=raw -boot c -m 512 -audio dsound,model=sb16")},
      {"QEMU 7.0", [](StartRoom& r) { r.versions.Set(kQemuPath, {7, 0, 49, 0}); },
       kStick + std::wstring(L",format=raw -boot c -m 512 -soundhw sb16")},
      {"QEMU 7.0.99, a release candidate of 7.1", [](StartRoom& r) { r.versions.Set(kQemuPath, {7, 0, 99, 0}); },
       kStick + std::wstring(L",format=raw -boot c -m 512 -audio dsound,model=sb16")},
      {"QEMU 8.2 with two drives",
       [](StartRoom& r) {
         TwoDrives(r);
         r.versions.Set(kQemuPath, {8, 2, 0, 0});
       },
       kStick + std::wstring(L",format=raw") + kCard + L",format=raw -boot c -m 512 -audio dsound,model=sb16"},
  };
  // Each case gets a fresh room, so no answer, file or version leaks into the next.
  for (const GoldenLine& c : cases) {
    SCOPED_TRACE(c.name);
    StartRoom r;
    c.arrange(r);
    r.Start();
    EXPECT_EQ(r.StartedLine(), c.line);
    // Every queued Yes was used, so each case asked exactly as many questions as it queued.
    EXPECT_EQ(r.user.unanswered(), 0u);
    r.ExpectCleanedUp();
  }
}

TEST(QemuCommandLine, EachSoundCardInBothForms) {
  struct Card {
    AudioDevice audio;
    const wchar_t* old_form;
    const wchar_t* new_form;
  };
  const Card cards[] = {
      {AudioDevice::None, L"", L""},
      {AudioDevice::SoundBlaster16, L" -soundhw sb16", L" -audio dsound,model=sb16"},
      {AudioDevice::PcSpeaker, L" -soundhw pcspk", L" -audiodev dsound,id=snd0 -machine pcspk-audiodev=snd0"},
      {AudioDevice::IntelHdAudio, L" -soundhw hda", L" -audio dsound,model=hda"},
      {AudioDevice::GravisUltrasound, L" -soundhw gus", L" -audio dsound,model=gus"},
      {AudioDevice::EnsoniqEs1370, L" -soundhw es1370", L" -audio dsound,model=es1370"},
      {AudioDevice::Cs4231a, L" -soundhw cs4231a", L" -audio dsound,model=cs4231a"},
      {AudioDevice::YamahaOpl2, L" -soundhw adlib", L" -audio dsound,model=adlib"},
      {AudioDevice::Ac97, L" -soundhw ac97", L" -audio dsound,model=ac97"},
      {static_cast<AudioDevice>(9), L"", L""},
  };
  for (const Card& card : cards) {
    // An out-of-range value (9) adds nothing to the line, in either form.
    SCOPED_TRACE(static_cast<int>(card.audio));
    // `today` gives the room a 7.2 version resource; without one the old form is built.
    for (const bool today : {false, true}) {
      StartRoom r;
      r.entry().Audio = card.audio;
      if (today) r.versions.Set(kQemuPath, {7, 2, 0, 0});
      r.Start();
      // ",format=raw" follows the drive only when a version is known.
      const std::wstring drive = today ? std::wstring(kStick) + L",format=raw" : kStick;
      // PC speaker alone uses -audiodev with a machine property in the new form; the others use
      // "-audio dsound,model=…".
      EXPECT_EQ(r.StartedLine(), drive + L" -boot c -m 512" + (today ? card.new_form : card.old_form));
    }
  }
}

TEST(QemuCommandLine, AQemuWithoutVersionResourceIsAskedAndItsAnswerDecides) {
  // Without a version resource the program runs QEMU with --version and reads the answer.
  const std::wstring asked = L"\"C:\\Q\\qemu.exe\" --version";
  struct Case {
    const char* name;
    ProgramOutput answer;
    std::wstring tail;
  };
  // A failed or timed-out run is ignored even when its output names a version. Unreadable output
  // counts as no version too, leaving the line in its old form.
  const Case cases[] = {
      {"8.2.0", {true, "QEMU emulator version 8.2.0 (v8.2.0-12045-g3d58f9b5c5)\r\nCopyright (c) 2003-2023\r\n"},
       L",format=raw -boot c -m 512 -audio dsound,model=sb16"},
      {"7.0.0", {true, "QEMU emulator version 7.0.0\r\n"}, L",format=raw -boot c -m 512 -soundhw sb16"},
      {"no version in the answer", {true, "qemu: unknown option\r\n"}, L" -boot c -m 512 -soundhw sb16"},
      {"failed, or out of time", {false, "QEMU emulator version 8.2.0\r\n"}, L" -boot c -m 512 -soundhw sb16"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartRoom r;
    r.program_outputs.Answer(asked, c.answer);
    r.Start();
    EXPECT_EQ(r.StartedLine(), kStick + c.tail);
    // Each case runs QEMU exactly once, with a 3000 ms limit.
    EXPECT_EQ(r.program_outputs.runs(),
              (std::vector<fakes::FakeProgramOutputs::Asked>{{asked, std::chrono::milliseconds(3000)}}));
  }
  StartRoom with_resource;
  // The resource says 6.2, which gives ",format=raw" and -soundhw. The 8.2 that --version would
  // report is never read.
  with_resource.versions.Set(kQemuPath, {6, 2, 0, 0});
  with_resource.program_outputs.Answer(asked, {true, "QEMU emulator version 8.2.0\r\n"});
  with_resource.Start();
  EXPECT_EQ(with_resource.StartedLine(), kStick + std::wstring(L",format=raw -boot c -m 512 -soundhw sb16"));
  EXPECT_TRUE(with_resource.program_outputs.runs().empty()) << "the resource is enough";
}

TEST(QemuCommandLine, ALineOverFiveHundredCharactersReachesQemuWhole) {
  StartRoom r;
  // 600 characters of name alone take the line well past 500.
  r.entry().ExeParams = L"-name \"" + std::wstring(600, L'x') + L"\"";
  r.Start();
  EXPECT_EQ(r.StartedLine(), kStick + std::wstring(L" -name \"") + std::wstring(600, L'x') +
                                 L"\" -m 512 -soundhw sb16");
}

// The failure line as a batch file: cmd.exe must hand QEMU exactly the line's arguments.
TEST(QemuBatchFile, PercentSignsAreDoubledAndCmdsOwnCharactersEscapedOutsideQuotes) {
  struct Case {
    const wchar_t* line;
    const wchar_t* batch;  // without the "\r\npause" that ends every one
  };
  // Percent signs are doubled everywhere, inside quotes too. ^, &, |, < and > get a caret only
  // outside quotes, as cmd.exe tracks them.
  const Case cases[] = {
      {L"\"C:\\Q\\qemu.exe\"  -m 512", L"\"C:\\Q\\qemu.exe\"  -m 512"},
      {L"q -name 50% -x %PATH%", L"q -name 50%% -x %%PATH%%"},
      {L"q -name \"50% & more\"", L"q -name \"50%% & more\""},
      {L"q file=\"C:\\uefi\\%0043ON.fd\"", L"q file=\"C:\\uefi\\%%0043ON.fd\""},
      {L"q -a x&y -b x|y -c <in >out -d ^", L"q -a x^&y -b x^|y -c ^<in ^>out -d ^^"},
      // cmd.exe opens and closes at every quote, also at one the C runtime reads escaped.
      {L"q -n \"a\\\" & b\" & c", L"q -n \"a\\\" ^& b\" & c"},
      {L"", L""},
  };
  for (const Case& c : cases) {
    // Every batch ends in "\r\npause", so the window stays open after QEMU exits.
    EXPECT_EQ(win32::BatchFileText(c.line), std::wstring(c.batch) + L"\r\npause") << c.line;
  }
}

TEST(QemuCommandLine, LinuxFormsComeFromTheInputsAndRules) {
  // The same builder serves a host whose drives are device paths and whose sound goes elsewhere.
  QemuLineInput input;
  input.executable = L"/usr/bin/qemu-system-x86_64";
  input.first_drive = L"/dev/sdb";
  input.parameters = L"-boot c";
  input.memory = 1024;
  input.audio = AudioDevice::IntelHdAudio;
  // No accelerator rule is given, and the line carries no -accel. "pa" becomes the -audio backend,
  // and the first rule adds ",format=raw".
  const QemuLineRules rules{true, QemuAudioForm::Audio, L"pa"};
  EXPECT_EQ(BuildQemuCommandLine(input, rules),
            L"\"/usr/bin/qemu-system-x86_64\"  -drive file=/dev/sdb,if=ide,index=0,media=disk,"
            L"snapshot=off,format=raw -boot c -m 1024 -audio pa,model=hda");
}

}  // namespace
}  // namespace kelvane
