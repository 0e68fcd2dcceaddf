// The text of every message: one row each, in the order of Msg.
#include "lang/message_catalogue.h"

#include <cstddef>
#include <iterator>

namespace kelvane {
namespace {

using enum MessageButtons;

// Holds every message the program shows in one compile-time table, each row giving its Msg id,
// where a language document keeps its text (a section, a name within it and a key), its English
// text and how a message box shows it. The TextPlace and BoxStyle constants are shared by many
// rows, so each row names one instead of spelling out its fields. A row sits at the index equal to
// its Msg value, and a static_assert stops the build if the row count or order drifts from the
// enumeration. RowOf relies on that to find a row by indexing instead of searching, and
// MessageRows hands out the whole table.
constexpr TextPlace kMain{LangSection::Main, "Messages"};
// Uses the same "Messages" name as kMain but under the AddEdit section, so a key alone does not
// pick one row. "JustOneItem" appears under kMain, kEditor and kOptions, and "NotAFile" under
// kEditor and kOptions, each time with its own id such as Msg::EditorJustOneItem. kMain's rows run
// from NoInternet to AlreadyStarted, and kEditor's from SetAName to NotAVolOrDrive.
constexpr TextPlace kEditor{LangSection::AddEdit, "Messages"};
// Four rows use this place: ProperWaitTime, FileDoesntExist, OptionsNotAFile and
// OptionsJustOneItem. The last two share their keys with kEditor rows, so only the section tells
// them apart.
constexpr TextPlace kOptions{LangSection::Options, "Messages"};
// Unlike every other keyed place, this one gives no name after its section. InfoStart is its only
// row and keeps the key "InfoStart", while the kUntranslated and kFixed rows, which also lack the
// name, have no key either.
constexpr TextPlace kInfoMess{LangSection::InfoMess, {}};
// The Additions section is split by the name given here; each name below marks one group of rows.
// This group covers the program's data files: Unreadable, NoMark, TooLong, NoEntries, SetAside,
// CantSetAside and TooLarge. NoMark, TooLong and NoEntries use kText, so they have no box of their
// own.
constexpr TextPlace kDataFiles{LangSection::Additions, "DataFiles"};
// Rows CommandLineTooLong, QEMUErrorNoClipboard, QEMUErrorTerminal, FileOnVmDrive and
// QemuWaitFailed. Their keys drop the QEMU/Qemu prefix of the ids, as in "ErrorNoClipboard" and
// "WaitFailed". "WaitFailed" is also a key under kVBoxRoad, so the name given with Additions is
// what separates the two. QEMUError itself stays under kMain.
constexpr TextPlace kQemu{LangSection::Additions, "Qemu"};
// Two rows: TryUnmount, a kText progress line with two %s, and CantMountBack, a kWarning with
// three %s.
constexpr TextPlace kPartitions{LangSection::Additions, "Partitions"};
// Rows LineTooLong and VmWaitFailed. The latter's key "WaitFailed" matches kQemu's QemuWaitFailed
// and is told apart only by this name.
constexpr TextPlace kVBoxRoad{LangSection::Additions, "VBoxRoad"};
// FirmwareMissing and CantCopyVars are kError rows whose texts say QEMU was not started.
// CantRenameVars is only a kWarning, because its text says the entry starts with a fresh store
// next time.
constexpr TextPlace kUefi{LangSection::Additions, "Uefi"};
// The largest group, running from JournalNotWritten to DisksReread. Its keys "Unreadable" and
// "CantSetAside" repeat kDataFiles keys. DescriptorDeleted and DescriptorChanged use the keys
// "FileDeleted" and "FileChanged", so a key need not match the name of its id.
constexpr TextPlace kJournal{LangSection::Additions, "Journal"};
// Rows SeeLog, QemuSaid, LogsButton and CantOpenLogs. LogsButton is a button caption, so it uses
// kText. Only CantOpenLogs is shown in a box, as a warning.
constexpr TextPlace kLog{LangSection::Additions, "Log"};
// Four kError rows, each saying either that nothing was locked or dismounted and the virtual
// machine was not started, or that no drive is offered while the system disks are unknown.
constexpr TextPlace kVolumes{LangSection::Additions, "Volumes"};
// YesAnswer is the only row here, and its key and English text are both "Yes".
constexpr TextPlace kTerminal{LangSection::Additions, "Terminal"};
// Rows without a key: texts the documents do not have. The fixed ones are shown before a
// language document is loaded or when none can be used, so their captions are English too.
constexpr TextPlace kUntranslated{LangSection::Main, {}};
// This is the only place that sets the third value, to false. kUntranslated leaves it at its
// default. Six rows use kFixed: NoLanguageChosen, ConfigurationCantOpen, ConfigurationCantRead and
// the three Corrupt rows. CantLockVolume is kUntranslated's only row. All of these sit at the end
// of kRows with the key {}.
constexpr TextPlace kFixed{LangSection::Main, {}, false};

// A text that goes into another text, a progress dialog or the information dialog.
constexpr BoxStyle kText{};
// The fields are, in order, caption, icon, buttons and the default button counted from 1. The
// comment on kQuestion ties 2 with YesNo to No. With a single Ok button the default can only be 1.
// Used by SetAside, JournalUnfinished, ProgramStillRuns and VmStillRuns, which report something
// already done or left alone.
constexpr BoxStyle kInformation{MessageCaption::Information, MessageIcon::Information, Ok, 1};
// Same shape as kInformation with the Warning caption and icon. Every kEditor row uses it except
// MoreThanHalfRam and HDDNotFound, which are kQuestion, and AddFirstPort, which is kText.
constexpr BoxStyle kWarning{MessageCaption::Warning, MessageIcon::Warning, Ok, 1};
// Error caption and icon with a single OK. It is used where the program stops or did nothing, as
// in VBSVCStillOpened ("Exiting...") and CommandLineTooLong ("QEMU was not started").
constexpr BoxStyle kError{MessageCaption::Error, MessageIcon::Error, Ok, 1};
// A risky question: No is the default.
constexpr BoxStyle kQuestion{MessageCaption::Warning, MessageIcon::Warning, YesNo, 2};
// One whose Yes lets the host keep a volume on the disk the guest writes to.
constexpr BoxStyle kSharedDiskQuestion{MessageCaption::Warning, MessageIcon::Warning, YesNo, 2, true};
// "Close it and click on OK" (or "Should I close it?"): OK goes on.
constexpr BoxStyle kOkCancel{MessageCaption::Warning, MessageIcon::Warning, OkCancel, 1};
// The same after the program failed at it: the Error caption over the warning icon.
constexpr BoxStyle kOkCancelAfterError{MessageCaption::Error, MessageIcon::Warning, OkCancel, 1};

// Each row holds, in order, the id, the place, the key, the English text and the style. Row i must
// carry the Msg value i, so a new message goes into the enumeration and here at the same position;
// the grouping by place is only convention. Texts are printf-style formats with "\r\n" line
// breaks. MoreThanHalfRam writes "%%" to get one percent sign before its two %d. Rows with the
// same English text, such as NotUSBDrive and NotUSB, stay separate rows with their own ids and
// places.
constexpr MessageRow kRows[] = {
    {Msg::NoInternet, kMain, "NoInternet", "No internet connection detected !", kWarning},
    {Msg::NoHelp, kMain, "NoHelp",
     "Help site not found, error opening browser or your antivirus is blocking the connection !", kWarning},
    {Msg::TryLock, kMain, "TryLock", "Trying to lock volume '%s' on \"%s\"...", kText},
    {Msg::CancelLock, kMain, "CancelLock", "Cancel (unsafe)", kText},
    {Msg::CantOpenToRead, kMain, "CantOpenToRead", "Could not open \"%s\" for reading !\r\n\r\nSystem message: %s",
     kError},
    {Msg::CantRead, kMain, "CantRead", "Could not read from \"%s\" !\r\n\r\nSystem message: %s", kError},
    {Msg::CantCreate, kMain, "CantCreate", "Could not create \"%s\" !", kError},
    {Msg::CantCreateOrOpen, kMain, "CantCreateOrOpen",
     "Could not create or open \"%s\" for writing !\r\n\r\nSystem message: %s", kError},
    {Msg::CantWrite, kMain, "CantWrite", "Could not write into \"%s\" !\r\n\r\nSystem message: %s", kError},
    {Msg::SureDeleteEntry, kMain, "SureDeleteEntry", "Are you sure you want to delete this entry...?", kQuestion},
    {Msg::UnknownError, kMain, "UnknownError",
     "unknown error, please report it to the author\r\nwith a complete description of what you're doing.", kError},
    {Msg::ErrorRetrievingPathID, kMain, "ErrorRetrievingPathID",
     "error retrieving VM path/ID from the exe parameters,\r\nplease fix the path/ID.", kText},
    {Msg::ErrorRetrievingPath, kMain, "ErrorRetrievingPath",
     "error retrieving VM path from Virtualbox.xml,\r\nplease replace the file or allow reading.", kText},
    {Msg::CouldNotFindVM, kMain, "CouldNotFindVM",
     "could not find the VM in VirtualBox configuration files,\r\nplease set a valid VM.", kText},
    {Msg::VBManDetected, kMain, "VBManDetected",
     "VirtualBox Manager was detected.\r\nIt is highly recommended not to be used in the same time !\r\n\r\n"
     "Should I close it...? (it will take a few sec to fully close)",
     kOkCancel},
    {Msg::CouldNotCloseVBMan, kMain, "CouldNotCloseVBMan",
     "Could not close VirtualBox Manager automatically !\r\n\r\nPlease close it manually and click on %s...  "
     "(it will take a few sec to fully close)",
     kOkCancelAfterError},
    {Msg::ErrorVBManNotClosed, kMain, "ErrorVBManNotClosed", "Error: VirtualBox Manager not closed !", kError},
    {Msg::AnotherVBManSession, kMain, "AnotherVBManSession",
     "Another VirtualBox Manager was detected.\r\nIt is highly recommended not to be used in the same time !"
     "\r\n\r\nShould I close it...? (it will take a few sec to fully close)",
     kOkCancel},
    {Msg::VBVMDetected, kMain, "VBVMDetected",
     "A VirtualBox VM was detected.\r\nIt is highly recommended not to be used in the same time !\r\n\r\n"
     "Please close it and click on %s... (it will take a few sec to fully close)",
     kOkCancel},
    {Msg::AnotherVBVMDetected, kMain, "AnotherVBVMDetected",
     "Another VirtualBox VM was detected.\r\nIt is highly recommended not to be used in the same time !\r\n\r\n"
     "Please close it and click on %s... (it will take a few sec to fully close)",
     kOkCancel},
    {Msg::ErrorVBVMNotClosed, kMain, "ErrorVBVMNotClosed", "Error: VirtualBox VM not closed !", kError},
    {Msg::ErrorVBVMAlready, kMain, "ErrorVBVMAlready",
     "The VirtualBox VM is already started.\r\nIts configuration cannot be updated.\r\n\r\n"
     "Please close it and click on %s... (it will take a few sec to fully close)",
     kOkCancel},
    {Msg::WaitingVBSVCToClose, kMain, "WaitingVBSVCToClose",
     "Waiting for \"VBoxSVC.exe\" (a VirtualBox component) to close...", kText},
    {Msg::CancelHide, kMain, "CancelHide", "Hide", kText},
    {Msg::OutOfTimeVBSVC, kMain, "OutOfTimeVBSVC",
     "Out of time waiting for \"VBoxSVC.exe\" (a VirtualBox component) to close...!\r\n\r\n"
     "Should I forcibly close it...?",
     kOkCancelAfterError},
    {Msg::VBSVCStillOpened, kMain, "VBSVCStillOpened", "\"VBoxSVC.exe\" is still opened !\r\n\r\nExiting...",
     kError},
    {Msg::WaitingPrevSession, kMain, "WaitingPrevSession",
     "Waiting for the previous VM session to be properly closed...", kText},
    {Msg::CancelSkip, kMain, "CancelSkip", "Skip this (unsafe)", kText},
    {Msg::FirstDriveWUsb, kMain, "FirstDriveWUsb",
     "The first drive (%s) doesn't seem to exist on this system, it isn't accessible or is not a USB drive !"
     "\r\n\r\nAre you sure you want to continue...?",
     kQuestion},
    {Msg::FirstDrive, kMain, "FirstDrive",
     "The first drive (%s) doesn't seem to exist on this system or it isn't accessible !\r\n\r\n"
     "Are you sure you want to continue...?",
     kQuestion},
    {Msg::DriveWUsb, kMain, "DriveWUsb",
     "The drive (%s) doesn't seem to exist on this system, it isn't accessible or is not a USB drive !\r\n\r\n"
     "Are you sure you want to continue...?",
     kQuestion},
    {Msg::Drive, kMain, "Drive",
     "The drive (%s) doesn't seem to exist on this system or it isn't accessible !\r\n\r\n"
     "Are you sure you want to continue...?",
     kQuestion},
    {Msg::SecDriveWUsb, kMain, "SecDriveWUsb",
     "The second drive (%s) doesn't seem to exist on this system, it isn't accessible or is not a USB drive !"
     "\r\n\r\nAre you sure you want to continue...?",
     kQuestion},
    {Msg::SecDrive, kMain, "SecDrive",
     "The second drive (%s) doesn't seem to exist on this system or it isn't accessible !\r\n\r\n"
     "Are you sure you want to continue...?",
     kQuestion},
    {Msg::CantAccessVolume, kMain, "CantAccessVolume",
     "Unable to access volume '%s' on \"%s\" !\r\n\r\nSystem message: %s\r\n\r\n"
     "Are you sure you want to continue...?",
     kSharedDiskQuestion},
    {Msg::UnableDismVolume, kMain, "UnableDismVolume",
     "Unable to dismount volume '%s' on \"%s\" !\r\n\r\nSystem message: %s\r\n\r\n"
     "Are you sure you want to continue...?",
     kSharedDiskQuestion},
    {Msg::UnableFindDevice, kMain, "UnableFindDevice",
     "Unable to find \"%s\" !\r\n\r\nAre you sure you want to continue...?", kQuestion},
    {Msg::CannotAccessCDROM, kMain, "CannotAccessCDROM",
     "Cannot access the \"%s\" !\r\n\r\nAre you sure you want to continue...?", kQuestion},
    {Msg::CannotAccessMedium, kMain, "CannotAccessMedium",
     "Cannot access the medium from \"%s\" !\r\n\r\nAre you sure you want to continue...?", kQuestion},
    {Msg::CDROMDoesntExist, kMain, "CDROMDoesntExist",
     "\"%s\" doesn't exist on this system, it is not mounted or it is not accessible !\r\n\r\n"
     "Are you sure you want to continue...?",
     kQuestion},
    {Msg::PleaseAllowAccess, kMain, "PleaseAllowAccess",
     "error accessing \"%s\",\r\nplease allow access.\r\nSystem message: %s", kText},
    {Msg::SectionNotFound, kMain, "SectionNotFound",
     "\"%s\" section not found in the vbox file !\r\n\r\nIt seems Oracle changed the file format or you have a "
     "corrupted file.",
     kText},
    {Msg::SavedStateOpen, kMain, "SavedStateOpen",
     "It appears this VM is in a saved state so it will not be modified, only started...\r\n\r\n"
     "Just so you know, it is not a good idea to save the state of a VM with a real drive,\r\n"
     "because it will increase the risk of corrupting the data from that drive...",
     kWarning},
    {Msg::SavedStateClose, kMain, "SavedStateClose",
     "It appears this VM is in a saved state so it will not be modified, only closed...\r\n\r\n"
     "Just so you know, it is not a good idea to save the state of a VM with a real drive,\r\n"
     "because it will increase the risk of corrupting the data from that drive...",
     kWarning},
    {Msg::DividedSnapshots, kMain, "DividedSnapshots",
     "the content of \"%s\" is divided into %d snapshot(s).\r\nIt is not a good idea using snapshots with real "
     "drives. But if you really want to at least do this:\r\nIf you created a snapshot or linked clone this VM "
     "you should of manually detached any\r\nKELVDrive***.vmdk drive from the storage controller(s) before the "
     "snapshoting/cloning operation.",
     kText},
    {Msg::RemoveDriveOp, kMain, "RemoveDriveOp", "removing the drive", kText},
    {Msg::DetachDriveOp, kMain, "DetachDriveOp", "detaching the drive", kText},
    {Msg::BrokenXML, kMain, "BrokenXML",
     "error accessing xml structure from \"%s\",\r\nplease repair the file or replace it with a backup copy.",
     kText},
    {Msg::ErrorWriteProtection, kMain, "ErrorWriteProtection",
     "error writing in \"%s\",\r\nplease remove the write protection.\r\n\r\nSystem message: %s", kText},
    {Msg::ErrorSpaceVolume, kMain, "ErrorSpaceVolume",
     "error writing in \"%s\",\r\nplease free some space or check the volume '%s' for errors.\r\n\r\n"
     "System message: %s",
     kText},
    {Msg::ErrorWriteVolume, kMain, "ErrorWriteVolume",
     "error writing in \"%s\",\r\nplease remove the write protection or check the volume '%s' for errors.\r\n"
     "System message: %s",
     kText},
    {Msg::UnableFreeInfo, kMain, "UnableFreeInfo",
     "unable to find an unused vmdk file name in\r\n\"KELVDrive000..KELVDriveFFF\" range. Please detach and "
     "delete the unused ones.\r\nYou can do that by starting the VirtualBox Manager, then the VirtualBox Media "
     "Manager\r\n\r\nand deleting one or more KELVDrive***.vmdk.",
     kText},
    {Msg::FreePortAdvice, kMain, "FreePortAdvice",
     "unable to find a free port in the storage controller in the VirtualBox VM,\r\nplease free one and try "
     "again.\r\nYou can do that by starting the VirtualBox Manager, editing the VM's storage options\r\nand "
     "increasing the Port Count of the storage controller.",
     kText},
    {Msg::FreePort, kMain, "FreePort",
     "unable to find a free port in the storage controllers in the VirtualBox VM,\r\nplease free one and try "
     "again.",
     kText},
    {Msg::AttachDriveOp, kMain, "AttachDriveOp", "attaching the drive", kText},
    {Msg::FreePortAdviceIde, kMain, "FreePortAdviceIde",
     "unable to find a free port in the storage controller in the VirtualBox VM,\r\nplease free one and try "
     "again.\r\nYou can do that by starting the VirtualBox Manager, editing the VM's storage options\r\nand "
     "deleting one or more drives from the IDE controller.",
     kText},
    {Msg::NoStorageAdvice, kMain, "NoStorageAdvice",
     "unable to find a storage controller in the VirtualBox VM,\r\nplease add one and try again.\r\nYou can do "
     "that by starting the VirtualBox Manager, editing the VM's storage options\r\nand adding a storage "
     "controller.",
     kText},
    {Msg::WarnBootFirstDrive, kMain, "WarnBootFirstDrive",
     "It seems this VM won't be able to boot from the first drive (%s)\r\nbecause other drive(s) is/are "
     "attached to the storage controller in prior position(s).\r\n\r\nMy advice is to free a port in the "
     "storage controller before the other drive(s).\r\nYou can do that by starting the VirtualBox Manager, "
     "editing the VM's storage options\r\nand moving the other drive(s) into subsequent port(s) in the storage "
     "controller.\r\n\r\nAre you sure you want to continue...?",
     kQuestion},
    {Msg::WarnBootDrive, kMain, "WarnBootDrive",
     "It seems this VM won't be able to boot from the drive (%s)\r\nbecause other drive(s) is/are attached to "
     "the storage controller in prior position(s).\r\n\r\nMy advice is to free a port in the storage controller "
     "before the other drive(s).\r\nYou can do that by starting the VirtualBox Manager, editing the VM's "
     "storage options\r\nand moving the other drive(s) into subsequent port(s) in the storage controller.\r\n\r\n"
     "Are you sure you want to continue...?",
     kQuestion},
    {Msg::ErrorVBMan, kMain, "ErrorVBMan",
     "Out of time waiting for VBoxManage.exe to finish the current job (%s) !\r\n\r\nJob = %s\r\n\r\nThis is a "
     "VirtualBox bug. My advice is to wait 20..30 seconds and try again...",
     kText},
    {Msg::HardwareVirtOp, kMain, "HardwareVirtOp", "changing hardware virtualization", kText},
    {Msg::VBManErrorCode, kMain, "VBManErrorCode",
     "VBoxManage.exe returned error code %d for the current job (%s) !\r\n\r\nJob = %s", kText},
    {Msg::VBManExitError, kMain, "VBManExitError",
     "Error getting the exit code for the current VBoxManage job (%s) !\r\n\r\nJob = %s", kText},
    {Msg::VBManUnableLaunch, kMain, "VBManUnableLaunch",
     "Unable to launch VBoxManage.exe !\r\n\r\nSystem message: %s", kText},
    {Msg::CantAddDrives, kMain, "CantAddDrives",
     "Could not automatically add the drive(s) to the VirtualBox VM.\r\n\r\nPossible reason: %s\r\n\r\n"
     "Are you sure you want to continue (not recommended)...?",
     kQuestion},
    {Msg::VBUnableLaunch, kMain, "VBUnableLaunch", "Unable to launch VirtualBox.exe !\r\n\r\nSystem message: %s",
     kError},
    // A warning of its own, and a reason when a descriptor stays.
    {Msg::CantDeleteFile, kMain, "CantDeleteFile", "Could not delete the file \"%s\" !\r\nSystem message: %s",
     kWarning},
    // The reason follows the text.
    {Msg::CantRemoveDrives, kMain, "CantRemoveDrives",
     "Could not automatically remove the drive(s) from the VirtualBox VM.\r\n\r\nPossible reason: ", kWarning},
    {Msg::QEMUError, kMain, "QEMUError",
     "QEMU returned error !\r\n\r\nTip: you should check the command line parameters\r\nto see if any are "
     "missing or spelled wrong.\r\nIf you are using the default parameters\r\nyou should adapt them to your "
     "QEMU version.\r\n\r\nTo get more informations the command line was copied into clipboard.\r\nCreate a new "
     "bat/cmd file, paste from clipboard and start it (as an administrator).\r\n\r\nOn QEMU newer versions you "
     "could check the content of the stderr.txt file from\r\nthe QEMU folder (where the QEMU exe file resides).",
     kWarning},
    {Msg::QEMUStartError, kMain, "QEMUStartError", "Unable to launch QEMU !\r\n\r\nSystem message: %s", kError},
    {Msg::NotUSBDrive, kMain, "NotUSBDrive", "This is not a USB drive !", kWarning},
    {Msg::ErrorAccessDrive, kMain, "ErrorAccessDrive", "Error accessing the drive !\r\n\r\nSystem message: %s",
     kWarning},
    {Msg::CantUseOSDrive, kMain, "CantUseOSDrive", "This is the OS drive, can't use !", kWarning},
    {Msg::ErrorGetDriveNr, kMain, "ErrorGetDriveNr",
     "Error getting the drive number !\r\n\r\nSystem message: %s", kWarning},
    {Msg::ErrorAccessVolDrive, kMain, "ErrorAccessVolDrive",
     "Error accessing the volume on drive !\r\n\r\nSystem message: %s", kWarning},
    {Msg::NotRemFixedLocalDrive, kMain, "NotRemFixedLocalDrive", "This is not a removable or fixed local drive !",
     kWarning},
    {Msg::NotVolDrive, kMain, "NotVolDrive", "Not a volume or drive !", kWarning},
    {Msg::JustOneItem, kMain, "JustOneItem", "Just one item at a time !", kWarning},
    {Msg::StartAsAdministrator, kMain, "StartAsAdministrator",
     "In order to be able to properly detect and use the computer's capabilities,\r\nthis application requires "
     "administrator privileges.\r\nYou can start it directly with \"Run as administrator\" or you can modify the "
     "shortcut's or exe's properties.",
     kWarning},
    {Msg::AlreadyStarted, kMain, "AlreadyStarted",
     "The application is already started but the interface is hidden.\r\nDo you want to forcibly close that "
     "session (not recommended)?",
     kQuestion},

    {Msg::SetAName, kEditor, "SetAName", "Please set a name !", kWarning},
    {Msg::EntryExists, kEditor, "EntryExists", "An entry with this name already exists !", kWarning},
    {Msg::SetVMPath, kEditor, "SetVMPath", "Please set the VM Path !", kWarning},
    {Msg::VMNotFound, kEditor, "VMNotFound",
     "Could not find this VM in the VirtualBox configuration files !\r\nPlease make sure that VirtualBox is "
     "properly installed\r\nand the VM is properly registered in the VirtualBox Manager.",
     kWarning},
    {Msg::SetExeParam, kEditor, "SetExeParam", "Please set the exe parameters !", kWarning},
    {Msg::SetExeParamCor, kEditor, "SetExeParamCor",
     "Please set the exe parameters correctly !\r\nJust use <<--startvm \"Path_to_VM or GUID\">> (without the "
     "<<>>)",
     kWarning},
    {Msg::SetVMName, kEditor, "SetVMName", "Please set a VM name !", kWarning},
    {Msg::NoVMsFound, kEditor, "NoVMsFound",
     "Please add a VM in VirtualBox Manager or solve the problem\r\nwith VirtualBox installation so you can set "
     "a VM name !",
     kWarning},
    {Msg::ChooseFirstDrive, kEditor, "ChooseFirstDrive", "Please choose the first drive !", kWarning},
    {Msg::ChooseDrive, kEditor, "ChooseDrive", "Please choose the drive !", kWarning},
    {Msg::DifSecDrive, kEditor, "DifSecDrive", "Please set a different second drive !", kWarning},
    {Msg::MemoryRange, kEditor, "MemoryRange", "Please set a memory value in the 1..65535 interval !", kWarning},
    {Msg::MoreThanHalfRam, kEditor, "MoreThanHalfRam",
     "You have assigned more than 50%% of the\r\ntotal physical RAM size (%d from %d MB) !\r\n\r\n"
     "Are you sure that's wise...?",
     kQuestion},
    {Msg::HDDNotFound, kEditor, "HDDNotFound",
     "\"%s\" doesn't seem to exist !\r\nAre you sure you want to use it...?\r\nTip: if you don't want to set an "
     "internal HDD, just clear the edit box...",
     kQuestion},
    // The information dialog's.
    {Msg::AddFirstPort, kEditor, "AddFirstPort",
     "It will add the drive to the first available port in the VirtualBox VM's storage controller(s).\r\n"
     "If it will not find one available it will fail...\r\n\r\nIf you want to boot from this drive make sure the "
     "available port\r\nis prior to other ports with HDDs and the VirtualBox VM is set to boot from HDD.",
     kText},
    {Msg::EditorNotAFile, kEditor, "NotAFile", "This is not a file !", kWarning},
    {Msg::EditorJustOneItem, kEditor, "JustOneItem", "Just one item at a time !", kWarning},
    {Msg::NotACD, kEditor, "NotACD", "This is not a CD/DVD device !", kWarning},
    {Msg::NotACDOrIso, kEditor, "NotACDOrIso", "Not a CD/DVD device or ISO file !", kWarning},
    {Msg::NotUSB, kEditor, "NotUSB", "This is not a USB drive !", kWarning},
    {Msg::EditorCantReadDrive, kEditor, "CantReadDrive", "Can't read from drive !\r\n\r\nSystem message: %s",
     kWarning},
    {Msg::EditorErrorAccessDrive, kEditor, "ErrorAccessDrive",
     "Error accessing the drive !\r\n\r\nSystem message: %s", kWarning},
    {Msg::EditorCantUseOSDrive, kEditor, "CantUseOSDrive", "This is the OS drive, can't use !", kWarning},
    {Msg::ErrorDriveNumber, kEditor, "ErrorDriveNumber",
     "Error getting the drive number !\r\n\r\nSystem message: %s", kWarning},
    {Msg::ErrorAccessVolume, kEditor, "ErrorAccessVolume",
     "Error accessing the volume on drive !\r\n\r\nSystem message: %s", kWarning},
    {Msg::NotADrive, kEditor, "NotADrive", "This is not a removable or fixed local drive !", kWarning},
    {Msg::NotAVolOrDrive, kEditor, "NotAVolOrDrive", "Not a volume or drive !", kWarning},

    {Msg::ProperWaitTime, kOptions, "ProperWaitTime", "Please set a proper value for the wait time (0..20000) !",
     kWarning},
    {Msg::FileDoesntExist, kOptions, "FileDoesntExist",
     "The file \"%s\" doesn't exist !\r\nPlease clear the %s Exe Path from the edit box if you don't want to use "
     "it...",
     kWarning},
    {Msg::OptionsNotAFile, kOptions, "NotAFile", "This is not a file !", kWarning},
    {Msg::OptionsJustOneItem, kOptions, "JustOneItem", "Just one item at a time !", kWarning},

    // The information dialog's; "%s" is its OK button's caption.
    {Msg::InfoStart, kInfoMess, "InfoStart",
     "It will take a few seconds to modify the VM configuration file\r\nand another few seconds to start it.\r\n\r\n"
     "So please be patient while I carry out these operations.\r\n\r\nClick on %s to continue...",
     kText},

    {Msg::Unreadable, kDataFiles, "Unreadable",
     "Could not read \"%s\" !\r\n\r\n%s\r\n\r\nThe program goes on without the file's contents and leaves the "
     "file as it is. Before anything is saved under its name, the file is renamed and you are told its new name.",
     kWarning},
    {Msg::NoMark, kDataFiles, "NoMark",
     "The file is not UTF-16 text beginning with its byte order mark (FF FE), the form in which this program "
     "saves it.",
     kText},
    {Msg::TooLong, kDataFiles, "TooLong", "The file holds more than %d characters, the most this program reads.",
     kText},
    {Msg::NoEntries, kDataFiles, "NoEntries", "The file holds text, but no entry could be found in it.", kText},
    {Msg::SetAside, kDataFiles, "SetAside",
     "\"%s\" could not be read when the program started, so it has been renamed to \"%s\" before saving.",
     kInformation},
    {Msg::CantSetAside, kDataFiles, "CantSetAside",
     "\"%s\" could not be read when the program started and cannot be renamed now, so nothing has been saved in "
     "its place !\r\n\r\nSystem message: %s",
     kError},
    {Msg::TooLarge, kDataFiles, "TooLarge",
     "Could not save into \"%s\": the text would hold more than %d characters, the most this program reads back "
     "!\r\n\r\nThe file keeps its previous contents. Remove or shorten entries to save again.",
     kError},
    {Msg::CommandLineTooLong, kQemu, "CommandLineTooLong",
     "The QEMU command line is too long: %d characters, Windows accepts at most %d !\r\n\r\n"
     "QEMU was not started. Shorten the parameters of this entry.",
     kError},
    // QEMUError when the line could not be put on the clipboard.
    {Msg::QEMUErrorNoClipboard, kQemu, "ErrorNoClipboard",
     "QEMU returned error !\r\n\r\nTip: you should check the command line parameters\r\nto see if any are "
     "missing or spelled wrong.\r\nIf you are using the default parameters\r\nyou should adapt them to your "
     "QEMU version.\r\n\r\nThe command line could not be copied into the clipboard: another program is using "
     "it.\r\nClose that program and start this entry again to get the command line.",
     kWarning},
    // QEMUError where the command printed the line on the terminal (Linux).
    {Msg::QEMUErrorTerminal, kQemu, "ErrorTerminal",
     "QEMU returned error !\r\n\r\nTip: you should check the command line parameters\r\nto see if any are "
     "missing or spelled wrong.\r\nIf you are using the default parameters\r\nyou should adapt them to your "
     "QEMU version.\r\n\r\nThe command line is printed above: paste it into a terminal to run QEMU by hand "
     "and read all it says.",
     kWarning},
    // An image or ISO of the entry lies on a drive the entry hands to the VM.
    {Msg::FileOnVmDrive, kQemu, "FileOnVmDrive",
     "\"%s\" lies on \"%s\", a drive this entry hands to the VM !\r\n\r\nThe drive's volumes are taken "
     "from the host before the VM starts, so QEMU could not read the file.\r\n\r\nQEMU was not started. Copy "
     "the file to another drive and choose it there for this entry.",
     kError},
    // The wait for the hypervisor failed: it may still run, so the drives wait for OK.
    {Msg::QemuWaitFailed, kQemu, "WaitFailed",
     "The program could not wait for QEMU to end !\r\n\r\nQEMU may still be running: close it, then click "
     "OK to give the drives back to the host.",
     kError},
    {Msg::TryUnmount, kPartitions, "TryUnmount", "Trying to unmount \"%s\" from \"%s\"...", kText},
    {Msg::CantMountBack, kPartitions, "CantMountBack",
     "Unable to mount \"%s\" back on \"%s\" !\r\n\r\nSystem message: %s", kWarning},
    {Msg::LineTooLong, kVBoxRoad, "LineTooLong",
     "The VirtualBox command line is too long: %d characters, Windows accepts at most %d !\r\n\r\n"
     "The VM was not started. Shorten the exe parameters of this entry.",
     kError},
    {Msg::VmWaitFailed, kVBoxRoad, "WaitFailed",
     "The program could not wait for the VM to end !\r\n\r\nThe VM may still be running: close it, then "
     "click OK.",
     kError},
    {Msg::FirmwareMissing, kUefi, "FirmwareMissing",
     "The UEFI firmware file \"%s\" was not found !\r\n\r\nQEMU was not started. Install QEMU with its firmware "
     "files (its \"share\" folder) or set this entry's firmware to BIOS.",
     kError},
    {Msg::CantCopyVars, kUefi, "CantCopyVars",
     "Could not create the UEFI variable store \"%s\" of this entry !\r\n\r\nSystem message: %s\r\n\r\n"
     "QEMU was not started.",
     kError},
    {Msg::CantRenameVars, kUefi, "CantRenameVars",
     "Could not rename the UEFI variable store \"%s\" to \"%s\" !\r\n\r\nSystem message: %s\r\n\r\n"
     "The entry starts with a fresh variable store next time.",
     kWarning},
    {Msg::JournalNotWritten, kJournal, "NotWritten",
     "The Start journal \"%s\" could not be written !\r\n\r\nSystem message: %s\r\n\r\nIf this Start is interrupted, its clean-up cannot be finished when the program starts next time.\r\nAre you sure you want to continue...?",
     kQuestion},
    {Msg::JournalUnfinished, kJournal, "Unfinished",
     "The clean-up of the Start of \"%s\" on %s was not finished. This has been done now:",
     kInformation},
    {Msg::JournalStepsLeft, kJournal, "StepsLeft",
     "What could not be done is tried again when the program starts next time.",
     kWarning},
    {Msg::JournalDone, kJournal, "Done",
     "The clean-up of that Start is finished.",
     kText},
    {Msg::ProgramStillRuns, kJournal, "ProgramStillRuns",
     "The Start of \"%s\" on %s has not ended: the program that runs it still runs (process %d).\r\n\r\nNothing of that Start was changed.",
     kInformation},
    {Msg::VmStillRuns, kJournal, "VmStillRuns",
     "The Start of \"%s\" on %s was interrupted, but its VM still runs (process %d).\r\n\r\nNothing of that Start was changed: its clean-up is finished when the program starts after the VM has ended.",
     kInformation},
    {Msg::JournalUnreadable, kJournal, "Unreadable",
     "The Start journal \"%s\" could not be read, so nothing was done with it. It has been renamed to \"%s\".\r\n\r\nIf a Start was interrupted, check its drives and its VM yourself.",
     kWarning},
    {Msg::JournalCantSetAside, kJournal, "CantSetAside",
     "The Start journal \"%s\" could not be read, so nothing was done with it, and it could not be renamed !\r\n\r\nSystem message: %s",
     kWarning},
    {Msg::MountedBack, kJournal, "MountedBack",
     "\"%s\" was mounted back on \"%s\".",
     kText},
    {Msg::AlreadyMounted, kJournal, "AlreadyMounted",
     "\"%s\" is mounted already.",
     kText},
    {Msg::DriveNotAttached, kJournal, "DriveNotAttached",
     "The drive \"%s\" is not attached, so its partitions were not mounted back.",
     kText},
    {Msg::PartitionNotFound, kJournal, "PartitionNotFound",
     "Partition %d of \"%s\" was not found, so it was not mounted back on \"%s\".",
     kText},
    {Msg::MountBackFailed, kJournal, "MountBackFailed",
     "\"%s\" could not be mounted back on \"%s\": %s",
     kText},
    {Msg::DrivesTakenOut, kJournal, "DrivesTakenOut",
     "The drives were taken out of \"%s\".",
     kText},
    {Msg::DrivesStay, kJournal, "DrivesStay",
     "The drives stay in \"%s\": the option to remove them after closing is off.",
     kText},
    {Msg::SavedStateKept, kJournal, "SavedStateKept",
     "\"%s\" is in a saved state, so the drives were left in it.",
     kText},
    {Msg::RemovalFailed, kJournal, "RemovalFailed",
     "The drives could not be taken out of \"%s\": %s",
     kText},
    {Msg::RemovalNotDone, kJournal, "RemovalNotDone",
     "The drives were not taken out of \"%s\": VirtualBox was not closed.",
     kText},
    {Msg::NoVirtualBoxHere, kJournal, "NoVirtualBoxHere",
     "The drives in \"%s\" can only be taken out by the Windows program.",
     kText},
    {Msg::DescriptorDeleted, kJournal, "FileDeleted",
     "\"%s\" was deleted.",
     kText},
    {Msg::DescriptorChanged, kJournal, "FileChanged",
     "\"%s\" was left as it is: it no longer holds what that Start wrote.",
     kText},
    {Msg::DeleteFailed, kJournal, "DeleteFailed",
     "\"%s\" could not be deleted: %s",
     kText},
    {Msg::UefiStoreRemoved, kJournal, "UefiStoreRemoved",
     "The UEFI variable store \"%s\", which was not complete, was removed.",
     kText},
    {Msg::VmFileGone, kJournal, "VmFileGone",
     "\"%s\" does not exist any more, so there are no drives to take out of it.",
     kText},
    {Msg::DisksReread, kJournal, "DisksReread",
     "The system was asked to read the partitions of \"%s\" again.",
     kText},
    {Msg::SeeLog, kLog, "SeeLog",
     "The Start's log: %s",
     kText},
    {Msg::QemuSaid, kLog, "QemuSaid",
     "QEMU wrote:\r\n%s",
     kText},
    {Msg::LogsButton, kLog, "LogsButton",
     "Start logs",
     kText},
    {Msg::CantOpenLogs, kLog, "CantOpenLogs",
     "Could not open the folder \"%s\" !",
     kWarning},
    {Msg::VolumeOnSeveralDisks, kVolumes, "VolumeOnSeveralDisks",
     "The volume '%s' lies on \"%s\" (%s) and also on %s, a disk that is not handed over !\r\n\r\n"
     "A volume that spans several disks cannot be given to a virtual machine: nothing was locked or "
     "dismounted, and the virtual machine was not started.",
     kError},
    {Msg::VolumeDisksUnknown, kVolumes, "VolumeDisksUnknown",
     "Could not find out on which disks the volume '%s' lies !\r\n\r\nSystem message: %s\r\n\r\n"
     "It may lie on a drive handed to the virtual machine, so nothing was locked or dismounted and the "
     "virtual machine was not started. Dismount this volume and start again.",
     kError},
    {Msg::VolumesNotListed, kVolumes, "VolumesNotListed",
     "Could not list the volumes of this computer !\r\n\r\nSystem message: %s\r\n\r\n"
     "Nothing was locked or dismounted, and the virtual machine was not started.",
     kError},
    {Msg::SystemDisksUnknown, kVolumes, "SystemDisksUnknown",
     "Could not find out which disks the system runs from !\r\n\r\nSystem message: %s\r\n\r\n"
     "While they are unknown, no drive is offered or handed to a virtual machine.",
     kError},
    // The caption of a Yes button, which the kelvane command accepts as an answer.
    {Msg::YesAnswer, kTerminal, "Yes", "Yes", kText},

    {Msg::CantLockVolume, kUntranslated, {},
     "Unable to lock volume '%s' on \"%s\" !\r\n\r\nSystem message: %s\r\n\r\nAre you sure you want to "
     "continue...?",
     kSharedDiskQuestion},
    // Without a language there is nothing to translate it with.
    {Msg::NoLanguageChosen, kFixed, {}, "A language for the interface must be selected...!", kWarning},
    // The configuration is read before any language document.
    {Msg::ConfigurationCantOpen, kFixed, {}, "Could not open \"%s\" for reading !\r\n\r\nSystem message: %s",
     kError},
    {Msg::ConfigurationCantRead, kFixed, {}, "Could not read from \"%s\" !\r\n\r\nSystem message: %s", kError},
    // A broken document cannot translate these.
    {Msg::CorruptLanguageFile, kFixed, {},
     "Corrupt language file !\r\n\r\nThe default language (english) was loaded...", kWarning},
    {Msg::CorruptLanguageResource, kFixed, {},
     "Corrupt language resource !\r\n\r\nThe default language (english) was loaded...", kWarning},
    {Msg::CorruptProgramFile, kFixed, {},
     "Corrupt application exe file !\r\n\r\nThe application will now be terminated...", kError},
};

// Is constexpr so the static_assert below can run it while compiling. It returns false at the
// first broken rule and does not say which row broke it. Adding a Msg value without a row breaks
// the count check. Swapping two rows breaks the id check at the lower of the two indexes.
constexpr bool RowsInIdOrder() {
  // A missing or extra row fails here, before any id is compared. The check also keeps the loop's
  // casts within the enumeration's count.
  if (std::size(kRows) != static_cast<std::size_t>(Msg::Count)) return false;
  // Visits every row in table order.
  for (std::size_t i = 0; i < std::size(kRows); ++i) {
    // This casts the index to a Msg, the reverse of RowOf's cast from id to index. Passing it for
    // every i means RowOf(id).id equals id for each id below Msg::Count.
    if (kRows[i].id != static_cast<Msg>(i)) return false;
  }
  // Reached only when the count matches and every row sits at its own id.
  return true;
}
// RowOf does no search, so without this check a misplaced row would silently show another
// message's text, key and box style. With it, the build fails instead.
static_assert(RowsInIdOrder(), "one row per Msg, in the order of the enumeration");

}  // namespace

// Looks up a row in constant time by using the id's value as the index. The precondition is that
// id is a message below Msg::Count. The reference points into the static table, so it stays valid
// for the whole run. The static_assert guarantees the returned row's id equals id.
const MessageRow& RowOf(Msg id) { return kRows[static_cast<std::size_t>(id)]; }

// Returns a std::span view over the same static array, with nothing copied. It has Msg::Count rows
// in enumeration order. Its last rows are the kUntranslated and kFixed ones with the key {}, so a
// caller that walks the keys meets those there.
std::span<const MessageRow> MessageRows() { return kRows; }

}  // namespace kelvane
