#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane {

// The 8-bit enumerations of an entry. A field can hold a value outside its vocabulary (the
// entries file writes such a value with the fallback word of its field).
enum class VMType : std::uint8_t { VirtualBox = 0, Qemu = 1 };
// How a VirtualBox entry names its VM.
enum class LoadMode : std::uint8_t { VMName = 0, PathToVM = 1, ExeParameters = 2 };
enum class CpuVirtualization : std::uint8_t { Unchanged = 0, On = 1, Off = 2, Switch = 3 };
// What CDDVDName names.
enum class CdDvdType : std::uint8_t { Device = 0, File = 1 };
enum class AudioDevice : std::uint8_t {
  None = 0,
  SoundBlaster16 = 1,
  PcSpeaker = 2,
  IntelHdAudio = 3,
  GravisUltrasound = 4,
  EnsoniqEs1370 = 5,
  Cs4231a = 6,
  YamahaOpl2 = 7,
  Ac97 = 8,
};
// Window of the hypervisor; 3 is full screen for VirtualBox and hidden for QEMU.
enum class RunMode : std::uint8_t { Normal = 0, Minimized = 1, Maximized = 2, FullscreenOrHidden = 3 };
enum class ProcessPriority : std::uint8_t { BelowNormal = 0, Normal = 1, AboveNormal = 2, High = 3 };
// How a QEMU entry's VM boots. Files written before UEFI was offered have no Firmware key and
// mean BIOS, so only UEFI is ever written.
enum class FirmwareType : std::uint8_t { Bios = 0, Uefi = 1 };

// The words of the entries file, indexed by the enumeration value (exact, case-sensitive).
inline constexpr std::array<std::wstring_view, 2> kTypeWords = {L"VirtualBox", L"Qemu"};
inline constexpr std::array<std::wstring_view, 3> kLoadModeWords = {L"VMName", L"PathToVM",
                                                                    L"ExeParameters"};
inline constexpr std::array<std::wstring_view, 4> kCpuVirtualizationWords = {
    L"Unchanged", L"On", L"Off", L"Switch"};
inline constexpr std::array<std::wstring_view, 2> kCdDvdTypeWords = {L"Device", L"File"};
inline constexpr std::array<std::wstring_view, 9> kAudioWords = {
    L"None",
    L"Creative Sound Blaster 16",
    L"PC speaker",
    L"Intel HD Audio",
    L"Gravis Ultrasound GF1",
    L"ENSONIQ AudioPCI ES1370",
    L"CS4231A",
    L"Yamaha YM3812 (OPL2)",
    L"Intel 82801AA AC97 Audio",
};
// Run value 3 is "Fullscreen" for a VirtualBox entry and "Hidden" for a QEMU entry.
inline constexpr std::array<std::wstring_view, 3> kRunWords = {L"Normal", L"Minimized",
                                                               L"Maximized"};
inline constexpr std::wstring_view kRunFullscreenWord = L"Fullscreen";
inline constexpr std::wstring_view kRunHiddenWord = L"Hidden";
inline constexpr std::wstring_view kFirmwareUefiWord = L"UEFI";
inline constexpr std::array<std::wstring_view, 4> kPriorityWords = {L"BelowNormal", L"Normal",
                                                                    L"AboveNormal", L"High"};

// Identifiers last written into an entry's raw-disk descriptors (8-bit texts); kept for the run.
struct LastUsedIds {
  std::string first_content_id;
  std::string first_disk_id;
  std::string second_content_id;
  std::string second_disk_id;
  friend bool operator==(const LastUsedIds&, const LastUsedIds&) = default;
};

// One entry of the list. The member initialisers are the values of a new section of the
// entries file. Drive names are 8-bit texts in the system code page; the rest is wide.
struct VMentry {
  std::wstring Name;
  VMType Type = VMType::VirtualBox;
  LoadMode ModeToLoadVM = LoadMode::ExeParameters;
  std::wstring VMID;
  std::wstring VMName;
  std::wstring PathToVM;
  std::wstring ExeParams;
  std::string FirstDriveName = "Unknown";
  bool FirstDrivePresent = false;  // not stored
  std::string SecondDriveName;
  bool SecondDrivePresent = false;  // not stored
  std::wstring InternalHDD;
  std::wstring CDDVDName;
  CdDvdType CDDVDType = CdDvdType::Device;
  std::uint16_t Memory = 512;  // MB, 1 to 65535
  AudioDevice Audio = AudioDevice::None;
  RunMode Run = RunMode::Normal;
  ProcessPriority Priority = ProcessPriority::Normal;
  LastUsedIds LastUsedIDS;  // not stored
  CpuVirtualization EnableCPUVirtualization = CpuVirtualization::Unchanged;
  FirmwareType Firmware = FirmwareType::Bios;  // QEMU only: the last line of its record

  friend bool operator==(const VMentry&, const VMentry&) = default;
};

// The entries list: row i of the main list shows entry i.
using EntryList = std::vector<VMentry>;

// The word a field is written with; values outside the vocabulary give the field's fallback
// word (ModeToLoadVM "VMName", EnableCPUVirtualization "Unchanged", Audio "None", Run "Normal",
// Priority "Normal"). Type and CDDVDType are written by the entries file itself.
std::wstring_view LoadModeWord(LoadMode mode);
std::wstring_view CpuVirtualizationWord(CpuVirtualization value);
std::wstring_view AudioWord(AudioDevice audio);
std::wstring_view RunWord(RunMode run, VMType type);
std::wstring_view PriorityWord(ProcessPriority priority);

}  // namespace kelvane
