/*
 * Produces the descriptor files that point VirtualBox at up to two physical drives, and deletes
 * such files later. PrepareDescriptors first builds each slot's identifiers and text. It then
 * scans the VM folder for earlier KELVDrive files, keeping one whose content matches a slot and
 * removing the rest. Finally it writes each slot still without a file under the lowest free name.
 * The identifiers are read from and written back to the caller's last-used record, and the shared
 * UUID list grows with each choice.
 */
#include "vbox/descriptors.h"

#include <algorithm>
#include <chrono>

#include "lang/messages.h"
#include "platform/clock.h"
#include "platform/error_text.h"
#include "platform/file_system.h"
#include "store/atomic_save.h"
#include "vbox/descriptor_text.h"
#include "vbox/drive_length.h"
#include "vbox/id_generator.h"
#include "vbox/vm_edit_observer.h"
#include "vbox/write_reason.h"

namespace kelvane {
namespace {

// Three hexadecimal digits allow the names 000 to FFF, so at most 4096 indexes are tried.
constexpr unsigned kDescriptorNames = 4096;
constexpr std::size_t kDescriptorNameLength = 17;  // KELVDrive000.vmdk
constexpr auto kPauseAfterWrite = std::chrono::milliseconds(200);

bool IsHex(wchar_t c) {
  return (c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'F') || (c >= L'a' && c <= L'f');
}

bool SameAsciiIgnoringCase(std::wstring_view a, std::wstring_view b) {
  auto lower = [](wchar_t c) { return c >= L'A' && c <= L'Z' ? c - L'A' + L'a' : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](wchar_t x, wchar_t y) { return lower(x) == lower(y); });
}

// A listed name that is an earlier descriptor of this program.
bool IsDescriptorName(const std::wstring& name) {
  // Names like kelvdrive0a3.VMDK match too: the prefix and extension ignore ASCII case, and the
  // three digits may be either case.
  return name.size() == kDescriptorNameLength &&
         SameAsciiIgnoringCase(std::wstring_view(name).substr(0, 9), L"KELVDrive") &&
         SameAsciiIgnoringCase(std::wstring_view(name).substr(12), L".vmdk") && IsHex(name[9]) &&
         IsHex(name[10]) && IsHex(name[11]);
}

std::wstring Widen(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

bool IsRegistered(const std::vector<std::wstring>& registered, const std::string& uuid) {
  return std::find(registered.begin(), registered.end(), Widen(uuid)) != registered.end();
}

void PrepareSlot(const VBoxServices& s, DescriptorSlot& slot, std::string& cid, std::string& uuid,
                 const std::string& other_cid, std::vector<std::wstring>& registered) {
  // An empty CID means none was kept, so a new one is drawn, repeating until it differs from the
  // other slot's CID.
  if (cid.empty()) {
    do {
      cid = s.ids.NewDescriptorCid();
    } while (cid == other_cid);
  }
  slot.cid = cid;
  const std::uint64_t sectors = DescriptorSectors(ReadDriveLength(s.disks, slot.drive));
  // A kept UUID is reused unless the registered list already has it; then, like a new one, it is
  // replaced until no registered disk has it.
  if (uuid.empty()) uuid = s.ids.NewImageUuid();
  while (IsRegistered(registered, uuid)) uuid = s.ids.NewImageUuid();
  slot.image_uuid = uuid;
  // Recording the UUID here stops the second slot from choosing the same one.
  registered.push_back(Widen(uuid));
  // The text is final before the folder scan, which compares earlier files against it byte for
  // byte.
  slot.text = BuildDescriptorText({slot.cid, sectors, slot.drive.value(),
                                   DescriptorCylinders(sectors), slot.image_uuid});
}

// The file's whole content begins with the slot's text.
bool HoldsText(OpenFile& file, const std::string& text) {
  const FileSizeResult size = file.Size();
  if (!size.ok()) return false;
  const FileReadResult read = file.Read(0, static_cast<std::size_t>(size.size));
  // A short read, or a file shorter than the text, cannot match.
  if (!read.ok() || read.bytes.size() != size.size || read.bytes.size() < text.size()) return false;
  return std::equal(text.begin(), text.end(), read.bytes.begin(),
                    [](char c, std::uint8_t b) { return static_cast<std::uint8_t>(c) == b; });
}

// Keeps an earlier descriptor that one slot can use and deletes every other one.
void ReuseOrRemoveEarlier(const VBoxServices& s, const std::wstring& folder,
                          std::array<DescriptorSlot, 2>& slots) {
  for (const std::wstring& name : s.files.ListFiles(folder + L"KELVDrive???.vmdk")) {
    if (!IsDescriptorName(name)) continue;
    const std::wstring path = folder + name;
    // Only the first slot that has a drive and no file yet is tried. An earlier file that matches
    // the second slot while the first is still unplaced is therefore removed.
    DescriptorSlot* candidate = nullptr;
    for (DescriptorSlot& slot : slots) {
      if (slot.HasDrive() && !slot.placed) {
        candidate = &slot;
        break;
      }
    }
    if (candidate) {
      FileOpenResult opened = s.files.OpenForReading(path);
      if (!opened.ok()) continue;  // a file that cannot be opened is left alone
      const bool matches = HoldsText(*opened.file, candidate->text);
      // The file is closed before it may be removed below.
      opened.file.reset();
      if (matches) {
        candidate->path = path;
        candidate->placed = true;
        // The observer hears of a reused file just as of a written one.
        if (s.observer) s.observer->DescriptorWriting(path, candidate->text);
        continue;
      }
    }
    // Reached for files that match no slot, and for every file once both slots are placed; a
    // failed removal is not reported.
    s.files.RemoveFile(path);
  }
}

// The lowest index whose name is free in the folder, if any.
std::optional<unsigned> FreeIndex(const FileSystem& files, const std::wstring& folder) {
  for (unsigned i = 0; i < kDescriptorNames; ++i) {
    if (!files.FileExists(folder + DescriptorFileName(i))) return i;
  }
  return std::nullopt;
}

}  // namespace

// The low twelve bits of the index become three upper-case digits, most significant first: 0x2A5
// gives KELVDrive2A5.vmdk.
std::wstring DescriptorFileName(unsigned index) {
  static constexpr wchar_t kDigits[] = L"0123456789ABCDEF";
  std::wstring name = L"KELVDrive";
  name += kDigits[(index >> 8) & 0xF];
  name += kDigits[(index >> 4) & 0xF];
  name += kDigits[index & 0xF];
  return name + L".vmdk";
}

PreparedDescriptors PrepareDescriptors(const VBoxServices& s, const std::wstring& vm_folder,
                                       DriveNumber first, DriveNumber second,
                                       LastUsedIds& last_used,
                                       std::vector<std::wstring>& registered_uuids) {
  PreparedDescriptors result;
  auto& slots = result.slots;
  slots[0].drive = first;
  slots[1].drive = second;
  if (slots[0].HasDrive()) {
    PrepareSlot(s, slots[0], last_used.first_content_id, last_used.first_disk_id, std::string(),
                registered_uuids);
  }
  // The first content ID is passed as the one to avoid, which keeps the two CIDs different when
  // both slots have drives.
  if (slots[1].HasDrive()) {
    PrepareSlot(s, slots[1], last_used.second_content_id, last_used.second_disk_id,
                last_used.first_content_id, registered_uuids);
  }

  // This runs after both texts exist, since reuse depends on comparing content.
  ReuseOrRemoveEarlier(s, vm_folder, slots);

  for (DescriptorSlot& slot : slots) {
    if (!slot.HasDrive() || slot.placed) continue;
    // The free index is asked for again for each slot, so the second slot sees the first slot's
    // new file and takes the next free name.
    const std::optional<unsigned> index = FreeIndex(s.files, vm_folder);
    if (!index) {
      // The slot stays unplaced, which makes the result fail; the loop still tries the other slot.
      result.reason = MessageText(s.language, Msg::UnableFreeInfo);
      continue;
    }
    slot.path = vm_folder + DescriptorFileName(*index);
    const std::span<const std::uint8_t> bytes(
        reinterpret_cast<const std::uint8_t*>(slot.text.data()), slot.text.size());
    if (s.observer) s.observer->DescriptorWriting(slot.path, slot.text);
    const AtomicSaveResult saved =
        SaveFileAtomically(s.files, slot.path, bytes, AtomicSaveOptions{.backup_path = std::nullopt, .write_through = true});
    if (saved.ok()) {
      slot.placed = true;
    } else {
      result.reason = WriteFailureReason(slot.path, saved, s.language, s.error_texts);
    }
    // The pause follows every write attempt, whether or not it succeeded.
    s.clock.Sleep(kPauseAfterWrite);
  }

  // A slot without a drive counts as done, so two absent drives give ok with no files.
  result.ok = std::all_of(slots.begin(), slots.end(),
                          [](const DescriptorSlot& slot) { return !slot.HasDrive() || slot.placed; });
  return result;
}

DescriptorDeletion DeleteDescriptors(const VBoxServices& s,
                                     const std::vector<RemovedDescriptor>& removed,
                                     const std::wstring& vm_folder) {
  DescriptorDeletion result;
  for (const RemovedDescriptor& record : removed) {
    // Either separator anywhere marks a path; a bare name such as KELVDrive001.vmdk is looked up
    // in the VM folder.
    const bool has_folder = record.location.find_first_of(L"\\/") != std::wstring::npos;
    const std::wstring path = has_folder ? record.location : vm_folder + record.location;
    const FileResult deleted = s.files.RemoveFile(path);
    // Every record is tried even after a failure; the reason keeps only the last failure.
    if (!deleted.ok()) {
      result.ok = false;
      result.reason = MessageText(s.language, Msg::CantDeleteFile,
                                  {path, s.error_texts.Text(deleted.error)});
    }
  }
  return result;
}

}  // namespace kelvane
