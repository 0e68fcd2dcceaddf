/*
 * Edits a parsed VM settings file around replacing this program's descriptors. NoteListsBefore
 * must see the lists before RemoveEarlierDescriptors changes them: that pass takes out the
 * descriptors' registrations and attachments and lists the VBoxManage jobs doing the same, and
 * GiveBackEmptiedLists then gives each list it emptied its recorded form or removes it.
 * AttachDescriptors registers up to two descriptors, attaches each at the first free position of a
 * controller and optionally sets hardware virtualization, which ReadHardwareVirtState reads back.
 * Registrations are written before attachments, and detach jobs are placed before close jobs.
 */
#include "vbox/settings_passes.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <span>

#include "lang/lang_text.h"
#include "lang/messages.h"
#include "vbox/settings_folder.h"

namespace kelvane {
namespace {

// A nine-letter prefix, three hex digits and ".vmdk": 9 + 3 + 5 = 17, the whole of a bare file
// name, so a location with any folder part is longer and does not match.
constexpr std::size_t kRegistrationLength = 17;  // kelvdrive000.vmdk

// The order of the elements of Platform/x86/CPU, where each has its place.
constexpr std::string_view kCpuX86Sequence[] = {
    "HPET",         "HardwareVirtExLargePages", "HardwareVirtForce", "HardwareVirtExUseNativeApi",
    "HardwareVirtEx", "HardwareVirtExNestedPaging", "HardwareVirtExVPID", "HardwareVirtExUX",
    "PAE",          "IBPBOn",      "SpecCtrl",    "SpecCtrlByHost", "L1DFlushOn",  "MDSClearOn",
    "NestedHWVirt", "HardwareVirtExVirtVmsaveVmload", "LongMode", "TripleFaultReset", "X2APIC",
    "APIC",         "CpuIdTree"};

// The localized message of a pass that cannot go on.
struct Failure {
  std::wstring reason;
};

std::wstring WithoutBraces(const std::wstring& uuid) {
  // Drops the first and last character whatever they are: "{1234}" gives "1234", and a value
  // shorter than two characters gives an empty string.
  return uuid.size() >= 2 ? uuid.substr(1, uuid.size() - 2) : std::wstring();
}

bool IsHex(wchar_t c) {
  return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F');
}

std::wstring AsciiLower(std::wstring text) {
  for (wchar_t& c : text) {
    // Only A to Z are lowered, so the file-name test ignores ASCII case and nothing else.
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
  }
  return text;
}

// A registration of one of this program's descriptors, by bare file name in the VM folder.
bool IsDescriptorRegistration(pugi::xml_node disk) {
  // The format must be "VMDK" exactly, while the location is compared after lowering, so capitals
  // in its name or hex digits still match.
  if (AttributeValue(disk, "format") != L"VMDK" || !HasAttribute(disk, "uuid")) return false;
  const std::wstring location = AsciiLower(AttributeValue(disk, "location").value_or(L""));
  return location.size() == kRegistrationLength && location.compare(0, 9, L"kelvdrive") == 0 &&
         IsHex(location[9]) && IsHex(location[10]) && IsHex(location[11]) &&
         location.compare(12, 5, L".vmdk") == 0;
}

pugi::xml_node FirstChildElement(pugi::xml_node parent) {
  const std::vector<pugi::xml_node> children = ChildElements(parent);
  return children.empty() ? pugi::xml_node() : children.front();
}

JobArgument Plain(std::wstring text) { return {std::move(text), false}; }
JobArgument Quoted(std::wstring text) { return {std::move(text), true}; }

// Machine/StorageControllers, and the one inside Hardware where files from settings version
// 1.17 on keep their controllers.
std::vector<pugi::xml_node> StorageControllerLists(pugi::xml_node machine) {
  std::vector<pugi::xml_node> lists;
  // The machine's own list comes first; AttachDescriptors uses only the first list found.
  if (const pugi::xml_node own = ChildElement(machine, "StorageControllers")) lists.push_back(own);
  if (const pugi::xml_node in_hardware =
          ChildElement(ChildElement(machine, "Hardware"), "StorageControllers")) {
    lists.push_back(in_hardware);
  }
  return lists;
}

// Sets `machine` only when found; otherwise returns the localized message naming the missing
// element.
std::optional<Failure> FindMachine(const SettingsDocument& document, const Language& language,
                                   pugi::xml_node& machine) {
  const pugi::xml_node root = document.TopLevel("VirtualBox");
  if (!root) return Failure{MessageText(language, Msg::SectionNotFound, {std::wstring(L"VirtualBox")})};
  machine = ChildElement(root, "Machine");
  if (!machine) return Failure{MessageText(language, Msg::SectionNotFound, {std::wstring(L"Machine")})};
  return std::nullopt;
}

// --- Free positions on a controller ---

struct PortUse {
  // Port and device as parsed; hard_disk when the entry's type is "HardDisk".
  long long port = 0;
  long long device = 0;
  bool hard_disk = false;
};

struct Position {
  long long port = 0;
  long long device = 0;
};

// Broken: a number the controller needs could not be read, which fails the whole pass; NoRoom lets
// the caller try the next controller.
enum class Fit { Placed, NoRoom, Broken };

std::optional<long long> NumberAttribute(pugi::xml_node element, std::string_view name) {
  const std::optional<std::wstring> text = AttributeValue(element, name);
  if (!text) return std::nullopt;
  // Absent and unparsable both give nullopt; the int is widened, so 2 * PortCount cannot overflow.
  const std::optional<int> value = ParseLangInteger(*text);
  if (!value) return std::nullopt;
  return *value;
}

bool IsIdeKind(const std::optional<std::wstring>& type) {
  return type == L"PIIX3" || type == L"PIIX4" || type == L"ICH6";
}

void NoteUsedPosition(const PortUse& use, bool first_drive, BootOrder& boot_order) {
  // Only when placing the first drive and a hard disk occupies a position scanned before the free
  // one. Warn replaces only Undecided, so any other value stays.
  if (first_drive && use.hard_disk && boot_order == BootOrder::Undecided) boot_order = BootOrder::Warn;
}

Fit FindPosition(pugi::xml_node controller, bool first_drive, BootOrder& boot_order, Position& at) {
  const std::vector<pugi::xml_node> children = ChildElements(controller);
  const std::optional<std::wstring> type = AttributeValue(controller, "type");
  // A floppy controller takes no hard disk: VirtualBox would refuse the VM.
  if (type == L"I82078") return Fit::NoRoom;
  // A controller with no child elements takes the drive at port 0, device 0 whatever its type, if
  // PortCount is at least 1; the type test below applies only to controllers with entries.
  if (children.empty()) {
    const std::optional<long long> port_count = NumberAttribute(controller, "PortCount");
    if (!port_count) return Fit::Broken;
    if (1 > *port_count) return Fit::NoRoom;
    at = {0, 0};
    return Fit::Placed;
  }
  if (!type) return Fit::NoRoom;
  const std::optional<long long> port_count = NumberAttribute(controller, "PortCount");
  if (!port_count) return Fit::Broken;
  // The first entry of each position and of each port (a file may list one twice).
  std::map<std::pair<long long, long long>, PortUse> by_position;
  std::map<long long, PortUse> by_port;
  std::size_t uses = 0;
  for (const pugi::xml_node child : children) {
    // Entries lacking any of the three attributes are not attachments and are passed over; one
    // with all three but a number that does not parse makes the file Broken.
    if (!HasAttribute(child, "port") || !HasAttribute(child, "device") || !HasAttribute(child, "type")) {
      continue;
    }
    const std::optional<long long> port = NumberAttribute(child, "port");
    const std::optional<long long> device = NumberAttribute(child, "device");
    if (!port || !device) return Fit::Broken;
    const PortUse use{*port, *device, AttributeValue(child, "type") == L"HardDisk"};
    by_position.emplace(std::pair(*port, *device), use);
    by_port.emplace(*port, use);
    ++uses;
  }
  if (IsIdeKind(type)) {
    // Example with PortCount 2: entries at (0,0) and (0,1) make 2 uses, under 4, and the scan
    // finds (1,0) free.
    if (static_cast<long long>(uses) >= 2 * *port_count) return Fit::NoRoom;
    for (long long port = 0; port < *port_count; ++port) {
      for (long long device = 0; device < *port_count; ++device) {
        const auto use = by_position.find({port, device});
        if (use == by_position.end()) {
          at = {port, device};
          return Fit::Placed;
        }
        NoteUsedPosition(use->second, first_drive, boot_order);
      }
    }
    return Fit::NoRoom;
  }
  // Other controllers take one device per port, always device 0; an entry on a port, whatever its
  // device, fills it. Example: PortCount 30 with ports 0 and 1 used gives (2,0).
  for (long long port = 0; port < *port_count; ++port) {
    const auto use = by_port.find(port);
    if (use == by_port.end()) {
      at = {port, 0};
      return Fit::Placed;
    }
    NoteUsedPosition(use->second, first_drive, boot_order);
  }
  return Fit::NoRoom;
}

// --- Hardware virtualization ---

pugi::xml_node ChildOrAppend(pugi::xml_node parent, std::string_view name) {
  const pugi::xml_node found = ChildElement(parent, name);
  return found ? found : AppendChildElement(parent, name);
}

// A child element at its place in an ordered sequence of names.
pugi::xml_node ChildOrInsertInSequence(pugi::xml_node parent, std::string_view name,
                                       std::span<const std::string_view> sequence) {
  if (const pugi::xml_node found = ChildElement(parent, name)) return found;
  // A name's index in the sequence, or the sequence's size when it is not listed.
  const auto rank = [&](std::string_view n) {
    return std::distance(sequence.begin(), std::find(sequence.begin(), sequence.end(), n));
  };
  const auto own_rank = rank(name);
  for (const pugi::xml_node child : ChildElements(parent)) {
    const auto child_rank = rank(LocalName(child));
    // Unlisted children are passed over; the new element goes before the first listed child ranked
    // after it. Example: HardwareVirtEx (4) in a CPU holding HPET (0) then PAE (8) goes before
    // PAE; with no later-ranked child it is appended.
    if (child_rank < static_cast<std::ptrdiff_t>(sequence.size()) && child_rank > own_rank) {
      return InsertChildElement(parent, name, child);
    }
  }
  return AppendChildElement(parent, name);
}

bool EnabledOrDefault(pugi::xml_node hardware_virt) {
  // A missing element or attribute counts as enabled; otherwise only the exact value "true" does,
  // so "True" reads as off.
  if (!hardware_virt) return true;
  const std::optional<std::wstring> enabled = AttributeValue(hardware_virt, "enabled");
  return !enabled || *enabled == L"true";
}

void WriteHardwareVirtState(pugi::xml_node machine, bool state) {
  pugi::xml_node target;
  // With Platform the CPU sits under Platform/x86, created when needed; otherwise under
  // Hardware/CPU, and nothing is written when Hardware is missing.
  if (const pugi::xml_node platform = ChildElement(machine, "Platform")) {
    const pugi::xml_node cpu = ChildOrAppend(ChildOrAppend(platform, "x86"), "CPU");
    target = ChildOrInsertInSequence(cpu, "HardwareVirtEx", kCpuX86Sequence);
  } else {
    const pugi::xml_node hardware = ChildElement(machine, "Hardware");
    if (!hardware) return;
    target = ChildOrAppend(ChildOrAppend(hardware, "CPU"), "HardwareVirtEx");
  }
  SetAttributeValue(target, "enabled", state ? L"true" : L"false");
}

// --- Lists as they were ---

std::optional<ListBefore> FormBefore(pugi::xml_node list) {
  // Missing: no such list. nullopt: it holds elements or other content than white space, so there
  // is no form to give back. EmptyTag: no node inside (<X/>). Text: only white space, kept as it
  // stands.
  if (!list) return ListBefore{ListBefore::Form::Missing, {}};
  if (!HoldsOnlyWhiteSpace(list)) return std::nullopt;
  const std::optional<std::string> text = WhiteSpaceContent(list);
  if (!text) return ListBefore{ListBefore::Form::EmptyTag, {}};
  return ListBefore{ListBefore::Form::Text, *text};
}

void GiveBack(pugi::xml_node list, const ListBefore& before) {
  // EmptyTag and Missing both give no content, written <X/>.
  SetWhiteSpaceContent(list, before.form == ListBefore::Form::Text ? std::optional(before.text) : std::nullopt);
}

}  // namespace

ListsBefore NoteListsBefore(const SettingsDocument& document) {
  ListsBefore before;
  const pugi::xml_node machine = ChildElement(document.TopLevel("VirtualBox"), "Machine");
  // Without a Machine the record stays as default-constructed, so nothing is given back later.
  if (!machine) return before;
  const pugi::xml_node media = ChildElement(machine, "MediaRegistry");
  before.media_registry = FormBefore(media);
  before.hard_disks = FormBefore(ChildElement(media, "HardDisks"));
  for (const pugi::xml_node list : StorageControllerLists(machine)) {
    for (const pugi::xml_node controller : ChildElements(list)) {
      // Only controllers without attachments have a form. They are keyed by name, "" when unnamed,
      // so two of the same name share the first one's form.
      if (const std::optional<ListBefore> form = FormBefore(controller)) {
        before.controllers.emplace_back(AttributeValue(controller, "name").value_or(L""), *form);
      }
    }
  }
  return before;
}

FirstPassResult RemoveEarlierDescriptors(SettingsDocument& document, const VMentry& entry,
                                         const Language& language) {
  FirstPassResult r;
  pugi::xml_node machine;
  if (const auto failure = FindMachine(document, language, machine)) {
    r.reason = failure->reason;
    return r;
  }
  // A VM with a saved state is left as it is: the pass returns with saved_state set before any
  // change.
  if (HasAttribute(machine, "stateFile")) {
    r.saved_state = true;
    return r;
  }
  // A VM without media has no MediaRegistry (or no HardDisks): nothing to take out then.
  const pugi::xml_node disks = ChildElement(ChildElement(machine, "MediaRegistry"), "HardDisks");
  if (disks) {
    std::vector<pugi::xml_node> children = ChildElements(disks);
    // The vector was taken before any removal, so removing elements does not disturb the walk; it
    // runs last to first, so `removed` and the closemedium jobs come in reverse document order.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      const pugi::xml_node disk = *it;
      if (!IsDescriptorRegistration(disk)) continue;
      const std::wstring location = AttributeValue(disk, "location").value_or(L"");
      // A registration with child elements is not removed; the pass fails with their count, and
      // registrations removed earlier in this loop stay removed in the document.
      if (HasChildElements(disk)) {
        r.reason = MessageText(language, Msg::DividedSnapshots,
                               {location, static_cast<long long>(ChildElements(disk).size())});
        return r;
      }
      // The dereference holds: IsDescriptorRegistration required a uuid.
      const std::wstring uuid = WithoutBraces(*AttributeValue(disk, "uuid"));
      r.removed.push_back({uuid, location});
      RemoveElement(disk);
      r.jobs.push_back({{Plain(L"closemedium"), Plain(L"disk"), Plain(uuid)},
                        MessageText(language, Msg::RemoveDriveOp)});
    }
    // Recorded for GiveBackEmptiedLists, which gives the list its earlier form or removes it.
    if (!r.removed.empty() && HoldsOnlyWhiteSpace(disks)) r.emptied.push_back(disks);
    // The registrations left, none of them this program's descriptors, listed by uuid without
    // braces.
    for (const pugi::xml_node disk : ChildElements(disks)) {
      if (const auto uuid = AttributeValue(disk, "uuid")) r.registered_uuids.push_back(WithoutBraces(*uuid));
    }
  }
  if (!r.removed.empty()) {
    for (const pugi::xml_node list : StorageControllerLists(machine)) {
      for (const pugi::xml_node controller : ChildElements(list)) {
        // An unnamed controller is named "IDE" in the job.
        const std::wstring name = AttributeValue(controller, "name").value_or(L"IDE");
        bool detached = false;
        std::vector<pugi::xml_node> attached = ChildElements(controller);
        for (auto it = attached.rbegin(); it != attached.rend(); ++it) {
          const pugi::xml_node device = *it;
          const std::optional<std::wstring> image = AttributeValue(ChildElement(device, "Image"), "uuid");
          if (!image) continue;
          const std::wstring uuid = WithoutBraces(*image);
          if (std::none_of(r.removed.begin(), r.removed.end(),
                           [&](const RemovedDescriptor& d) { return d.uuid == uuid; })) {
            continue;
          }
          // Suppressed is never replaced by NoteUsedPosition, which changes only Undecided.
          r.boot_order = BootOrder::Suppressed;
          // A missing port or device number is passed as "0".
          const std::wstring port = AttributeValue(device, "port").value_or(L"0");
          const std::wstring number = AttributeValue(device, "device").value_or(L"0");
          RemoveElement(device);
          detached = true;
          // Each detach job goes in front of every job so far, so all come before the closemedium
          // jobs. Walking a controller backwards while inserting at the front restores that
          // controller's document order, with later controllers' jobs ahead of earlier ones.
          r.jobs.insert(r.jobs.begin(),
                        VBoxManageJob{{Plain(L"storageattach"), Plain(entry.VMID), Plain(L"--storagectl"),
                                       Quoted(name), Plain(L"--port"), Plain(port), Plain(L"--device"),
                                       Plain(number), Plain(L"--medium"), Plain(L"none")},
                                      MessageText(language, Msg::DetachDriveOp)});
        }
        if (detached && HoldsOnlyWhiteSpace(controller)) r.emptied.push_back(controller);
      }
    }
  }
  r.ok = true;
  return r;
}

void GiveBackEmptiedLists(SettingsDocument& document, const std::vector<pugi::xml_node>& emptied,
                          const ListsBefore& before) {
  const pugi::xml_node machine = ChildElement(document.TopLevel("VirtualBox"), "Machine");
  const pugi::xml_node media = ChildElement(machine, "MediaRegistry");
  const pugi::xml_node disks = ChildElement(media, "HardDisks");
  bool disks_emptied = false;
  // A controller without a recorded form (it held attachments beforehand) stays as RemoveElement
  // left it, an empty element.
  for (const pugi::xml_node list : emptied) {
    if (list == disks) {
      disks_emptied = true;
      continue;
    }
    const std::wstring name = AttributeValue(list, "name").value_or(L"");
    const auto known = std::find_if(before.controllers.begin(), before.controllers.end(),
                                    [&](const auto& controller) { return controller.first == name; });
    if (known != before.controllers.end()) GiveBack(list, known->second);
  }
  if (!disks_emptied) return;
  // A HardDisks that was already an empty list gets its old form back.
  if (before.hard_disks && before.hard_disks->form != ListBefore::Form::Missing) {
    GiveBack(disks, *before.hard_disks);
    return;
  }
  // It held registrations before; if any other list in MediaRegistry has no child elements, the
  // file writes empty lists, and the emptied HardDisks stays as an empty element.
  if (!before.hard_disks) {
    // Files that write every list, empty ones too, keep theirs.
    for (const pugi::xml_node list : ChildElements(media)) {
      if (list != disks && !HasChildElements(list)) return;
    }
  }
  // Otherwise HardDisks goes, and a MediaRegistry left with only white space gets its earlier
  // empty form, or is removed when it held more than that or was missing.
  RemoveElement(disks);
  if (!HoldsOnlyWhiteSpace(media)) return;
  if (before.media_registry && before.media_registry->form != ListBefore::Form::Missing) {
    GiveBack(media, *before.media_registry);
  } else {
    RemoveElement(media);
  }
}

bool ReadHardwareVirtState(const SettingsDocument& document) {
  const pugi::xml_node machine = ChildElement(document.TopLevel("VirtualBox"), "Machine");
  if (const pugi::xml_node platform = ChildElement(machine, "Platform")) {
    return EnabledOrDefault(
        ChildElement(ChildElement(ChildElement(platform, "x86"), "CPU"), "HardwareVirtEx"));
  }
  const pugi::xml_node hardware = ChildElement(machine, "Hardware");
  // A machine with neither Platform nor Hardware counts as enabled.
  if (!hardware) return true;
  return EnabledOrDefault(ChildElement(ChildElement(hardware, "CPU"), "HardwareVirtEx"));
}

SecondPassResult AttachDescriptors(SettingsDocument& document, const VMentry& entry,
                                   const std::wstring& path,
                                   const std::array<DescriptorSlot, 2>& slots,
                                   std::optional<bool> hardware_virt, BootOrder& boot_order,
                                   const Language& language) {
  SecondPassResult r;
  pugi::xml_node machine;
  if (const auto failure = FindMachine(document, language, machine)) {
    r.reason = failure->reason;
    return r;
  }
  // Registrations first: an attachment must never name a medium the file does not register.
  pugi::xml_node media = ChildElement(machine, "MediaRegistry");
  // Created as Machine's first child element, or at the end when Machine has none; HardDisks
  // likewise as MediaRegistry's first.
  if (!media) media = InsertChildElement(machine, "MediaRegistry", FirstChildElement(machine));
  pugi::xml_node disks = ChildElement(media, "HardDisks");
  if (!disks) disks = InsertChildElement(media, "HardDisks", FirstChildElement(media));
  for (const DescriptorSlot& slot : slots) {
    if (!slot.HasDrive()) continue;
    const pugi::xml_node disk = AppendChildElement(disks, "HardDisk");
    // image_uuid is widened character by character and wrapped in braces, the form the first pass
    // strips.
    SetAttributeValue(disk, "uuid", L"{" + std::wstring(slot.image_uuid.begin(), slot.image_uuid.end()) + L"}");
    // The location is the bare file name: the descriptor's own folder, separator included, is cut
    // off, so "C:/VMs/A/disk.vmdk" gives "disk.vmdk".
    SetAttributeValue(disk, "location", slot.path.substr(SettingsFolderOf(slot.path).size()));
    SetAttributeValue(disk, "format", L"VMDK");
    SetAttributeValue(disk, "type", L"Normal");
  }

  const std::vector<pugi::xml_node> lists = StorageControllerLists(machine);
  // A machine with neither list gets registrations but no attachments, and the pass still
  // succeeds.
  if (!lists.empty()) {
    const std::vector<pugi::xml_node> controllers = ChildElements(lists.front());
    if (controllers.empty()) {
      // Registrations appended above stay in the document.
      r.reason = MessageText(language, Msg::NoStorageAdvice);
      return r;
    }
    // A slot without a drive counts as attached from the start, so the loop ends once both are.
    std::array<bool, 2> attached{!slots[0].HasDrive(), !slots[1].HasDrive()};
    for (std::size_t c = 0; c < controllers.size() && !(attached[0] && attached[1]); ++c) {
      const pugi::xml_node controller = controllers[c];
      const bool last = c + 1 == controllers.size();
      const std::wstring name = AttributeValue(controller, "name").value_or(L"IDE");
      for (std::size_t i = 0; i < slots.size(); ++i) {
        if (attached[i]) continue;
        Position at;
        // FindPosition rereads the controller, so the second drive sees the attachment just
        // appended for the first: on a non-IDE controller with port 0 used, the drives get ports 1
        // and 2. Only slot 0 can set Warn.
        const Fit fit = FindPosition(controller, i == 0, boot_order, at);
        if (fit == Fit::Broken) {
          r.reason = MessageText(language, Msg::BrokenXML, {path});
          return r;
        }
        if (fit == Fit::NoRoom) {
          // Not the last controller: the break also skips the second slot here, and both go on to
          // the next controller.
          if (!last) break;
          // Several controllers give a plain no-free-port message; a single one gives advice by
          // its kind.
          const Msg no_room = controllers.size() > 1 ? Msg::FreePort
                              : IsIdeKind(AttributeValue(controller, "type")) ? Msg::FreePortAdviceIde
                                                                              : Msg::FreePortAdvice;
          r.reason = MessageText(language, no_room);
          return r;
        }
        const std::wstring port = std::to_wstring(at.port);
        const std::wstring device = std::to_wstring(at.device);
        const std::wstring uuid(slots[i].image_uuid.begin(), slots[i].image_uuid.end());
        const pugi::xml_node attachment = AppendChildElement(controller, "AttachedDevice");
        SetAttributeValue(attachment, "type", L"HardDisk");
        SetAttributeValue(attachment, "port", port);
        SetAttributeValue(attachment, "device", device);
        SetAttributeValue(AppendChildElement(attachment, "Image"), "uuid", L"{" + uuid + L"}");
        attached[i] = true;
        r.attach_jobs.push_back(
            {{Plain(L"storageattach"), Plain(entry.VMID), Plain(L"--storagectl"), Quoted(name),
              Plain(L"--port"), Plain(port), Plain(L"--device"), Plain(device), Plain(L"--type"),
              Plain(L"hdd"), Plain(L"--medium"), Quoted(slots[i].path)},
             MessageText(language, Msg::AttachDriveOp)});
      }
    }
  }

  // Written only when a state is given.
  if (hardware_virt) WriteHardwareVirtState(machine, *hardware_virt);
  r.ok = true;
  return r;
}

}  // namespace kelvane
