/*
 * The English document test walks this array in step with the document's leaves, matching them by
 * index. The lookup test passes each entry's section and path to LookUp and expects its text. An
 * entry therefore has to be added, removed or moved together with its element in the document, or
 * the size assertion or the per-index comparison fails.
 */
#pragma once
// Every text element of the built-in English document, in document order, with the English
// text (real line breaks) that the window or message showing it uses. The repeated message
// keys appear where the document repeats them.
#include <string_view>

#include "lang/language.h"

namespace kelvane::testing {

// One row of the table: where an element sits in the document and the text it must yield.
struct EnglishText {
  // Must name the section that actually encloses the element; its int value indexes kSectionNames
  // in the test.
  LangSection section;
  // The section's own name is not included: "Buttons/Start" under Main, not "Main/Buttons/Start".
  // A leaf found directly under a section has a one-element path such as "Caption".
  std::string_view path;  // element names below the section, joined by "/"
  // UTF-8 with real \r\n breaks, compared after the document's escapes are expanded and both sides
  // are converted with FromUtf8. Format markers such as %s, %d and %% are stored verbatim, and
  // numeric settings such as "75" or "590" are texts like any other.
  std::string_view text;
};

// Rows follow document order, section by section in the order of kSectionNames. A path may occur
// twice: Main has Messages/ErrorAccessDrive and Messages/CantReadDrive twice each, with identical
// texts, so the lookup test expects the same result for both rows. Reordering rows breaks the
// index comparison even when the set of rows is unchanged.
inline constexpr EnglishText kEnglishTexts[] = {
    {LangSection::Language, "Name", "English"},
    {LangSection::Language, "Author", "Kelvane translators' team"},
    {LangSection::Language, "Version", "1.0.0.0"},

    {LangSection::Main, "Buttons/Size/Width", "75"},
    {LangSection::Main, "Buttons/Size/TextMargin", "11"},
    {LangSection::Main, "Buttons/Start", "Start"},
    {LangSection::Main, "Buttons/Add", "Add"},
    {LangSection::Main, "Buttons/Edit", "Edit"},
    {LangSection::Main, "Buttons/Delete", "Delete"},
    {LangSection::Main, "Buttons/Options", "Options"},
    {LangSection::Main, "Buttons/Exit", "Exit"},
    {LangSection::Main, "List/Header/Name", "Name"},
    {LangSection::Main, "List/Header/VMName", "VM name"},
    {LangSection::Main, "List/Header/Drive", "Drive"},
    {LangSection::Main, "List/Header/FirstDrive", "First drive"},
    {LangSection::Main, "List/Header/SecondDrive", "Second drive"},
    {LangSection::Main, "List/Menu/Add", "Add"},
    {LangSection::Main, "List/Menu/Edit", "Edit"},
    {LangSection::Main, "List/Menu/Delete", "Delete"},
    {LangSection::Main, "List/Menu/MoveUp", "Move up"},
    {LangSection::Main, "List/Menu/MoveDown", "Move down"},
    {LangSection::Main, "List/Menu/Refresh", "Refresh"},

    {LangSection::Main, "Messages/NoInternet", "No internet connection detected !"},
    {LangSection::Main, "Messages/NoHelp",
     "Help site not found, error opening browser or your antivirus is blocking the connection !"},
    {LangSection::Main, "Messages/TryLock", "Trying to lock volume '%s' on \"%s\"..."},
    {LangSection::Main, "Messages/CancelLock", "Cancel (unsafe)"},
    {LangSection::Main, "Messages/CantOpenToRead",
     "Could not open \"%s\" for reading !\r\n\r\nSystem message: %s"},
    {LangSection::Main, "Messages/CantRead",
     "Could not read from \"%s\" !\r\n\r\nSystem message: %s"},
    {LangSection::Main, "Messages/CantCreate", "Could not create \"%s\" !"},
    {LangSection::Main, "Messages/CantCreateOrOpen",
     "Could not create or open \"%s\" for writing !\r\n\r\nSystem message: %s"},
    {LangSection::Main, "Messages/CantWrite",
     "Could not write into \"%s\" !\r\n\r\nSystem message: %s"},
    {LangSection::Main, "Messages/SureDeleteEntry",
     "Are you sure you want to delete this entry...?"},
    {LangSection::Main, "Messages/UnknownError",
     "unknown error, please report it to the author\r\nwith a complete description of what "
     "you're doing."},
    {LangSection::Main, "Messages/ErrorRetrievingPathID",
     "error retrieving VM path/ID from the exe parameters,\r\nplease fix the path/ID."},
    {LangSection::Main, "Messages/ErrorRetrievingPath",
     "error retrieving VM path from Virtualbox.xml,\r\nplease replace the file or allow reading."},
    {LangSection::Main, "Messages/CouldNotFindVM",
     "could not find the VM in VirtualBox configuration files,\r\nplease set a valid VM."},
    {LangSection::Main, "Messages/VBManDetected",
     "VirtualBox Manager was detected.\r\nIt is highly recommended not to be used in the same "
     "time !\r\n\r\nShould I close it...? (it will take a few sec to fully close)"},
    {LangSection::Main, "Messages/CouldNotCloseVBMan",
     "Could not close VirtualBox Manager automatically !\r\n\r\nPlease close it manually and "
     "click on %s...  (it will take a few sec to fully close)"},
    {LangSection::Main, "Messages/ErrorVBManNotClosed", "Error: VirtualBox Manager not closed !"},
    {LangSection::Main, "Messages/AnotherVBManSession",
     "Another VirtualBox Manager was detected.\r\nIt is highly recommended not to be used in the "
     "same time !\r\n\r\nShould I close it...? (it will take a few sec to fully close)"},
    {LangSection::Main, "Messages/VBVMDetected",
     "A VirtualBox VM was detected.\r\nIt is highly recommended not to be used in the same time "
     "!\r\n\r\nPlease close it and click on %s... (it will take a few sec to fully close)"},
    {LangSection::Main, "Messages/AnotherVBVMDetected",
     "Another VirtualBox VM was detected.\r\nIt is highly recommended not to be used in the same "
     "time !\r\n\r\nPlease close it and click on %s... (it will take a few sec to fully close)"},
    {LangSection::Main, "Messages/ErrorVBVMNotClosed", "Error: VirtualBox VM not closed !"},
    {LangSection::Main, "Messages/ErrorVBVMAlready",
     "The VirtualBox VM is already started.\r\nIts configuration cannot be updated.\r\n\r\n"
     "Please close it and click on %s... (it will take a few sec to fully close)"},
    {LangSection::Main, "Messages/WaitingVBSVCToClose",
     "Waiting for \"VBoxSVC.exe\" (a VirtualBox component) to close..."},
    {LangSection::Main, "Messages/CancelHide", "Hide"},
    {LangSection::Main, "Messages/OutOfTimeVBSVC",
     "Out of time waiting for \"VBoxSVC.exe\" (a VirtualBox component) to close...!\r\n\r\n"
     "Should I forcibly close it...?"},
    {LangSection::Main, "Messages/VBSVCStillOpened",
     "\"VBoxSVC.exe\" is still opened !\r\n\r\nExiting..."},
    {LangSection::Main, "Messages/WaitingPrevSession",
     "Waiting for the previous VM session to be properly closed..."},
    {LangSection::Main, "Messages/CancelSkip", "Skip this (unsafe)"},
    {LangSection::Main, "Messages/FirstDriveWUsb",
     "The first drive (%s) doesn't seem to exist on this system, it isn't accessible or is not "
     "a USB drive !\r\n\r\nAre you sure you want to continue...?"},
    {LangSection::Main, "Messages/FirstDrive",
     "The first drive (%s) doesn't seem to exist on this system or it isn't accessible !\r\n\r\n"
     "Are you sure you want to continue...?"},
    {LangSection::Main, "Messages/DriveWUsb",
     "The drive (%s) doesn't seem to exist on this system, it isn't accessible or is not a USB "
     "drive !\r\n\r\nAre you sure you want to continue...?"},
    {LangSection::Main, "Messages/Drive",
     "The drive (%s) doesn't seem to exist on this system or it isn't accessible !\r\n\r\n"
     "Are you sure you want to continue...?"},
    {LangSection::Main, "Messages/SecDriveWUsb",
     "The second drive (%s) doesn't seem to exist on this system, it isn't accessible or is not "
     "a USB drive !\r\n\r\nAre you sure you want to continue...?"},
    {LangSection::Main, "Messages/SecDrive",
     "The second drive (%s) doesn't seem to exist on this system or it isn't accessible !\r\n\r\n"
     "Are you sure you want to continue...?"},
    {LangSection::Main, "Messages/CantAccessVolume",
     "Unable to access volume '%s' on \"%s\" !\r\n\r\nSystem message: %s\r\n\r\n"
     "Are you sure you want to continue...?"},
    {LangSection::Main, "Messages/UnableDismVolume",
     "Unable to dismount volume '%s' on \"%s\" !\r\n\r\nSystem message: %s\r\n\r\n"
     "Are you sure you want to continue...?"},
    {LangSection::Main, "Messages/UnableFindDevice",
     "Unable to find \"%s\" !\r\n\r\nAre you sure you want to continue...?"},
    {LangSection::Main, "Messages/CannotAccessCDROM",
     "Cannot access the \"%s\" !\r\n\r\nAre you sure you want to continue...?"},
    {LangSection::Main, "Messages/CannotAccessMedium",
     "Cannot access the medium from \"%s\" !\r\n\r\nAre you sure you want to continue...?"},
    {LangSection::Main, "Messages/CDROMDoesntExist",
     "\"%s\" doesn't exist on this system, it is not mounted or it is not accessible !\r\n\r\n"
     "Are you sure you want to continue...?"},
    {LangSection::Main, "Messages/PleaseAllowAccess",
     "error accessing \"%s\",\r\nplease allow access.\r\nSystem message: %s"},
    {LangSection::Main, "Messages/SectionNotFound",
     "\"%s\" section not found in the vbox file !\r\n\r\nIt seems Oracle changed the file format "
     "or you have a corrupted file."},
    {LangSection::Main, "Messages/SavedStateOpen",
     "It appears this VM is in a saved state so it will not be modified, only started...\r\n\r\n"
     "Just so you know, it is not a good idea to save the state of a VM with a real drive,\r\n"
     "because it will increase the risk of corrupting the data from that drive..."},
    {LangSection::Main, "Messages/SavedStateClose",
     "It appears this VM is in a saved state so it will not be modified, only closed...\r\n\r\n"
     "Just so you know, it is not a good idea to save the state of a VM with a real drive,\r\n"
     "because it will increase the risk of corrupting the data from that drive..."},
    {LangSection::Main, "Messages/DividedSnapshots",
     "the content of \"%s\" is divided into %d snapshot(s).\r\nIt is not a good idea using "
     "snapshots with real drives. But if you really want to at least do this:\r\nIf you created "
     "a snapshot or linked clone this VM you should of manually detached any\r\n"
     "KELVDrive***.vmdk drive from the storage controller(s) before the snapshoting/cloning "
     "operation."},
    {LangSection::Main, "Messages/RemoveDriveOp", "removing the drive"},
    {LangSection::Main, "Messages/DetachDriveOp", "detaching the drive"},
    {LangSection::Main, "Messages/BrokenXML",
     "error accessing xml structure from \"%s\",\r\nplease repair the file or replace it with a "
     "backup copy."},
    {LangSection::Main, "Messages/ErrorWriteProtection",
     "error writing in \"%s\",\r\nplease remove the write protection.\r\n\r\nSystem message: %s"},
    {LangSection::Main, "Messages/ErrorSpaceVolume",
     "error writing in \"%s\",\r\nplease free some space or check the volume '%s' for errors."
     "\r\n\r\nSystem message: %s"},
    {LangSection::Main, "Messages/ErrorWriteVolume",
     "error writing in \"%s\",\r\nplease remove the write protection or check the volume '%s' "
     "for errors.\r\nSystem message: %s"},
    {LangSection::Main, "Messages/UnableFreeInfo",
     "unable to find an unused vmdk file name in\r\n\"KELVDrive000..KELVDriveFFF\" range. Please "
     "detach and delete the unused ones.\r\nYou can do that by starting the VirtualBox Manager, "
     "then the VirtualBox Media Manager\r\n\r\nand deleting one or more KELVDrive***.vmdk."},
    {LangSection::Main, "Messages/FreePortAdvice",
     "unable to find a free port in the storage controller in the VirtualBox VM,\r\nplease free "
     "one and try again.\r\nYou can do that by starting the VirtualBox Manager, editing the VM's "
     "storage options\r\nand increasing the Port Count of the storage controller."},
    {LangSection::Main, "Messages/FreePort",
     "unable to find a free port in the storage controllers in the VirtualBox VM,\r\nplease free "
     "one and try again."},
    {LangSection::Main, "Messages/AttachDriveOp", "attaching the drive"},
    {LangSection::Main, "Messages/FreePortAdviceIde",
     "unable to find a free port in the storage controller in the VirtualBox VM,\r\nplease free "
     "one and try again.\r\nYou can do that by starting the VirtualBox Manager, editing the VM's "
     "storage options\r\nand deleting one or more drives from the IDE controller."},
    {LangSection::Main, "Messages/NoStorageAdvice",
     "unable to find a storage controller in the VirtualBox VM,\r\nplease add one and try again."
     "\r\nYou can do that by starting the VirtualBox Manager, editing the VM's storage options"
     "\r\nand adding a storage controller."},
    {LangSection::Main, "Messages/WarnBootFirstDrive",
     "It seems this VM won't be able to boot from the first drive (%s)\r\nbecause other drive(s) "
     "is/are attached to the storage controller in prior position(s).\r\n\r\nMy advice is to "
     "free a port in the storage controller before the other drive(s).\r\nYou can do that by "
     "starting the VirtualBox Manager, editing the VM's storage options\r\nand moving the other "
     "drive(s) into subsequent port(s) in the storage controller.\r\n\r\nAre you sure you want to "
     "continue...?"},
    {LangSection::Main, "Messages/WarnBootDrive",
     "It seems this VM won't be able to boot from the drive (%s)\r\nbecause other drive(s) "
     "is/are attached to the storage controller in prior position(s).\r\n\r\nMy advice is to "
     "free a port in the storage controller before the other drive(s).\r\nYou can do that by "
     "starting the VirtualBox Manager, editing the VM's storage options\r\nand moving the other "
     "drive(s) into subsequent port(s) in the storage controller.\r\n\r\nAre you sure you want to "
     "continue...?"},
    {LangSection::Main, "Messages/ErrorVBMan",
     "Out of time waiting for VBoxManage.exe to finish the current job (%s) !\r\n\r\nJob = %s"
     "\r\n\r\nThis is a VirtualBox bug. My advice is to wait 20..30 seconds and try again..."},
    {LangSection::Main, "Messages/HardwareVirtOp", "changing hardware virtualization"},
    {LangSection::Main, "Messages/VBManErrorCode",
     "VBoxManage.exe returned error code %d for the current job (%s) !\r\n\r\nJob = %s"},
    {LangSection::Main, "Messages/VBManExitError",
     "Error getting the exit code for the current VBoxManage job (%s) !\r\n\r\nJob = %s"},
    {LangSection::Main, "Messages/VBManUnableLaunch",
     "Unable to launch VBoxManage.exe !\r\n\r\nSystem message: %s"},
    {LangSection::Main, "Messages/CantAddDrives",
     "Could not automatically add the drive(s) to the VirtualBox VM.\r\n\r\nPossible reason: %s"
     "\r\n\r\nAre you sure you want to continue (not recommended)...?"},
    {LangSection::Main, "Messages/VBUnableLaunch",
     "Unable to launch VirtualBox.exe !\r\n\r\nSystem message: %s"},
    {LangSection::Main, "Messages/CantDeleteFile",
     "Could not delete the file \"%s\" !\r\nSystem message: %s"},
    {LangSection::Main, "Messages/CantRemoveDrives",
     "Could not automatically remove the drive(s) from the VirtualBox VM.\r\n\r\n"
     "Possible reason: "},
    {LangSection::Main, "Messages/QEMUError",
     "QEMU returned error !\r\n\r\nTip: you should check the command line parameters\r\nto see "
     "if any are missing or spelled wrong.\r\nIf you are using the default parameters\r\nyou "
     "should adapt them to your QEMU version.\r\n\r\nTo get more informations the command line "
     "was copied into clipboard.\r\nCreate a new bat/cmd file, paste from clipboard and start it "
     "(as an administrator).\r\n\r\nOn QEMU newer versions you could check the content of the "
     "stderr.txt file from\r\nthe QEMU folder (where the QEMU exe file resides)."},
    {LangSection::Main, "Messages/QEMUStartError",
     "Unable to launch QEMU !\r\n\r\nSystem message: %s"},
    {LangSection::Main, "Messages/NotUSBDrive", "This is not a USB drive !"},
    {LangSection::Main, "Messages/CantReadDrive",
     "Can't read from drive !\r\n\r\nSystem message: %s"},
    {LangSection::Main, "Messages/ErrorAccessDrive",
     "Error accessing the drive !\r\n\r\nSystem message: %s"},
    {LangSection::Main, "Messages/CantUseOSDrive", "This is the OS drive, can't use !"},
    {LangSection::Main, "Messages/ErrorGetDriveNr",
     "Error getting the drive number !\r\n\r\nSystem message: %s"},
    {LangSection::Main, "Messages/ErrorAccessVolDrive",
     "Error accessing the volume on drive !\r\n\r\nSystem message: %s"},
    {LangSection::Main, "Messages/ErrorAccessDrive",
     "Error accessing the drive !\r\n\r\nSystem message: %s"},
    {LangSection::Main, "Messages/NotRemFixedLocalDrive",
     "This is not a removable or fixed local drive !"},
    {LangSection::Main, "Messages/NotVolDrive", "Not a volume or drive !"},
    {LangSection::Main, "Messages/JustOneItem", "Just one item at a time !"},
    {LangSection::Main, "Messages/StartAsAdministrator",
     "In order to be able to properly detect and use the computer's capabilities,\r\nthis "
     "application requires administrator privileges.\r\nYou can start it directly with \"Run as "
     "administrator\" or you can modify the shortcut's or exe's properties."},
    {LangSection::Main, "Messages/AlreadyStarted",
     "The application is already started but the interface is hidden.\r\nDo you want to "
     "forcibly close that session (not recommended)?"},
    {LangSection::Main, "Messages/CantReadDrive",
     "Can't read from drive !\r\n\r\nSystem message: %s"},

    {LangSection::AddEdit, "Caption/Add", "Add"},
    {LangSection::AddEdit, "Caption/Edit", "Edit"},
    {LangSection::AddEdit, "Labels/Audio", "Audio:"},
    {LangSection::AddEdit, "Labels/CDROM", "CD/DVD device:"},
    {LangSection::AddEdit, "Labels/EnableCPUVirtualization", "Enable VT-x/AMD-V:"},
    {LangSection::AddEdit, "Labels/ExeParams", "Exe parameters:"},
    {LangSection::AddEdit, "Labels/FirstDrive", "First drive to add and boot:"},
    {LangSection::AddEdit, "Labels/Drive", "Drive to add and boot:"},
    {LangSection::AddEdit, "Labels/HDD", "Internal HDD:"},
    {LangSection::AddEdit, "Labels/Memory", "Memory (MB):"},
    {LangSection::AddEdit, "Labels/Mode", "Mode to load the VM:"},
    {LangSection::AddEdit, "Labels/Name", "Name:"},
    {LangSection::AddEdit, "Labels/Priority", "CPU priority:"},
    {LangSection::AddEdit, "Labels/Run", "Run:"},
    {LangSection::AddEdit, "Labels/SecondDrive", "Second drive to add (optional):"},
    {LangSection::AddEdit, "Labels/Type", "Type:"},
    {LangSection::AddEdit, "Labels/VMName", "VM name:"},
    {LangSection::AddEdit, "Labels/VMPath", "VM path:"},
    {LangSection::AddEdit, "Dialogs/LoadVM/Title", "Load"},
    {LangSection::AddEdit, "Dialogs/LoadVM/Filter",
     "VirtualBox VM (*.vbox)|*.vbox|All files (*.*)|*.*"},
    {LangSection::AddEdit, "Dialogs/LoadHDDImage/Title", "Load"},
    {LangSection::AddEdit, "Dialogs/LoadHDDImage/Filter",
     "QEMU disk images|*.img;*.qcow;*.qcow2;*.qed;*.qcow;*.cow;*.vdi;*.vmdk;*.vpc|All files|*.*"},
    {LangSection::AddEdit, "Dialogs/LoadISO/Title", "Load"},
    {LangSection::AddEdit, "Dialogs/LoadISO/Filter", "ISO files|*.iso|All files|*.*"},
    {LangSection::AddEdit, "Buttons/OK", "OK"},
    {LangSection::AddEdit, "Buttons/Cancel", "Cancel"},
    {LangSection::AddEdit, "Comboboxes/NoneText", "None"},
    {LangSection::AddEdit, "Comboboxes/EnableCPUVirtualization", "Unchanged\r\nOn\r\nOff\r\nSwitch"},
    {LangSection::AddEdit, "Comboboxes/Mode", "VM name\r\nVM path\r\nExe parameters"},
    {LangSection::AddEdit, "Comboboxes/Priority", "BelowNormal\r\nNormal\r\nAboveNormal\r\nHigh"},
    {LangSection::AddEdit, "Comboboxes/WindowSize/VirtualBox",
     "Normal\r\nMinimized\r\nMaximized\r\nFullscreen"},
    {LangSection::AddEdit, "Comboboxes/WindowSize/QEMU", "Normal\r\nMinimized\r\nMaximized\r\nHidden"},
    {LangSection::AddEdit, "Comboboxes/LoadISO", "Load ISO file..."},
    {LangSection::AddEdit, "Messages/SetAName", "Please set a name !"},
    {LangSection::AddEdit, "Messages/EntryExists", "An entry with this name already exists !"},
    {LangSection::AddEdit, "Messages/SetVMPath", "Please set the VM Path !"},
    {LangSection::AddEdit, "Messages/VMNotFound",
     "Could not find this VM in the VirtualBox configuration files !\r\nPlease make sure that "
     "VirtualBox is properly installed\r\nand the VM is properly registered in the VirtualBox "
     "Manager."},
    {LangSection::AddEdit, "Messages/SetExeParam", "Please set the exe parameters !"},
    {LangSection::AddEdit, "Messages/SetExeParamCor",
     "Please set the exe parameters correctly !\r\nJust use <<--startvm \"Path_to_VM or GUID\">> "
     "(without the <<>>)"},
    {LangSection::AddEdit, "Messages/SetVMName", "Please set a VM name !"},
    {LangSection::AddEdit, "Messages/NoVMsFound",
     "Please add a VM in VirtualBox Manager or solve the problem\r\nwith VirtualBox installation "
     "so you can set a VM name !"},
    {LangSection::AddEdit, "Messages/ChooseFirstDrive", "Please choose the first drive !"},
    {LangSection::AddEdit, "Messages/ChooseDrive", "Please choose the drive !"},
    {LangSection::AddEdit, "Messages/DifSecDrive", "Please set a different second drive !"},
    {LangSection::AddEdit, "Messages/MemoryRange",
     "Please set a memory value in the 1..65535 interval !"},
    {LangSection::AddEdit, "Messages/MoreThanHalfRam",
     "You have assigned more than 50%% of the\r\ntotal physical RAM size (%d from %d MB) !\r\n\r\n"
     "Are you sure that's wise...?"},
    {LangSection::AddEdit, "Messages/HDDNotFound",
     "\"%s\" doesn't seem to exist !\r\nAre you sure you want to use it...?\r\nTip: if you don't "
     "want to set an internal HDD, just clear the edit box..."},
    {LangSection::AddEdit, "Messages/AddFirstPort",
     "It will add the drive to the first available port in the VirtualBox VM's storage "
     "controller(s).\r\nIf it will not find one available it will fail...\r\n\r\nIf you want to "
     "boot from this drive make sure the available port\r\nis prior to other ports with HDDs and "
     "the VirtualBox VM is set to boot from HDD."},
    {LangSection::AddEdit, "Messages/NotAFile", "This is not a file !"},
    {LangSection::AddEdit, "Messages/JustOneItem", "Just one item at a time !"},
    {LangSection::AddEdit, "Messages/NotACD", "This is not a CD/DVD device !"},
    {LangSection::AddEdit, "Messages/NotACDOrIso", "Not a CD/DVD device or ISO file !"},
    {LangSection::AddEdit, "Messages/NotUSB", "This is not a USB drive !"},
    {LangSection::AddEdit, "Messages/CantReadDrive",
     "Can't read from drive !\r\n\r\nSystem message: %s"},
    {LangSection::AddEdit, "Messages/ErrorAccessDrive",
     "Error accessing the drive !\r\n\r\nSystem message: %s"},
    {LangSection::AddEdit, "Messages/CantUseOSDrive", "This is the OS drive, can't use !"},
    {LangSection::AddEdit, "Messages/ErrorDriveNumber",
     "Error getting the drive number !\r\n\r\nSystem message: %s"},
    {LangSection::AddEdit, "Messages/ErrorAccessVolume",
     "Error accessing the volume on drive !\r\n\r\nSystem message: %s"},
    {LangSection::AddEdit, "Messages/NotADrive", "This is not a removable or fixed local drive !"},
    {LangSection::AddEdit, "Messages/NotAVolOrDrive", "Not a volume or drive !"},
    {LangSection::AddEdit, "Hints/BrowseForHdd", "click to browse for HDD image file"},
    {LangSection::AddEdit, "Hints/BrowseForVM", "click to browse for VM"},

    {LangSection::Options, "Width", "590"},
    {LangSection::Options, "Caption", "Options"},
    {LangSection::Options, "Labels/WaitTime",
     "Wait time to flush system data before dismounting (ms):"},
    {LangSection::Options, "Labels/ExePath", "Exe path:"},
    {LangSection::Options, "Labels/DefCommParam", "The default command line parameters:"},
    {LangSection::Options, "Dialogs/LoadExe/Title", "Open"},
    {LangSection::Options, "Dialogs/LoadExe/Filter", "Exe files (*.exe)|*.exe|All files (*.*)|*.*"},
    {LangSection::Options, "Buttons/ChooseFont", "Choose font"},
    {LangSection::Options, "Buttons/OK", "OK"},
    {LangSection::Options, "Buttons/Cancel", "Cancel"},
    {LangSection::Options, "Checkboxes/LockVol",
     "Lock the volumes on the drive before dismounting (safe but sometimes slow)"},
    {LangSection::Options, "Checkboxes/SecDrive", "Show a second drive option"},
    {LangSection::Options, "Checkboxes/BackupOldEntries",
     "Backup the old entries before saving the new ones"},
    {LangSection::Options, "Checkboxes/DontWarn",
     "Don't warn when not able to save the configuration or the entries file (read only medium)"},
    {LangSection::Options, "Checkboxes/OnlyUSB", "List only USB drives"},
    {LangSection::Options, "Checkboxes/AutomaticFont",
     "Font size, style and color will be set automatically"},
    {LangSection::Options, "Checkboxes/EscapeKey", "Escape key closes the main window"},
    {LangSection::Options, "Checkboxes/AutodetectMethod",
     "try to autodetect the most appropriate for the given situation"},
    {LangSection::Options, "Checkboxes/UseVBMethod", "use VBoxManage.exe command line (slower)"},
    {LangSection::Options, "Checkboxes/DirectWrtMethod",
     "directly (faster, but VB Manager must be closed)"},
    {LangSection::Options, "Checkboxes/VirtOpt",
     "Add \"Enable VT-x/AMD-V\" option to the Add/Edit window"},
    {LangSection::Options, "Checkboxes/RemDrives", "Remove the drive(s) from the VM after closing"},
    {LangSection::Options, "Groupboxes/General", "General"},
    {LangSection::Options, "Groupboxes/DefaultVMType", "Default VM type when adding a new entry"},
    {LangSection::Options, "Groupboxes/UpdateVMMethod",
     "Method to update the VM configuration file (*.vbox)"},
    {LangSection::Options, "Messages/ProperWaitTime",
     "Please set a proper value for the wait time (0..20000) !"},
    {LangSection::Options, "Messages/FileDoesntExist",
     "The file \"%s\" doesn't exist !\r\nPlease clear the %s Exe Path from the edit box if you "
     "don't want to use it..."},
    {LangSection::Options, "Messages/NotAFile", "This is not a file !"},
    {LangSection::Options, "Messages/JustOneItem", "Just one item at a time !"},
    {LangSection::Options, "Hints/BrowseForExe", "click to browse for exe"},
    {LangSection::Options, "Hints/DefaultParam", "Basic parameters for x86/x64 version"},

    {LangSection::MessagesType, "Information", "Information"},
    {LangSection::MessagesType, "Warning", "Warning"},
    {LangSection::MessagesType, "Error", "Error"},

    {LangSection::Progress, "Caption", "Progress information"},

    {LangSection::InfoMess, "Caption", "Information"},
    {LangSection::InfoMess, "InfoStart",
     "It will take a few seconds to modify the VM configuration file\r\nand another few seconds "
     "to start it.\r\n\r\nSo please be patient while I carry out these operations.\r\n\r\nClick "
     "on %s to continue..."},
    {LangSection::InfoMess, "DontShow", "Don't show this next time"},
    {LangSection::InfoMess, "OKButton", "OK"},

    {LangSection::Additions, "DataFiles/Unreadable",
     "Could not read \"%s\" !\r\n\r\n%s\r\n\r\nThe program goes on without the file's contents "
     "and leaves the file as it is. Before anything is saved under its name, the file is renamed "
     "and you are told its new name."},
    {LangSection::Additions, "DataFiles/NoMark",
     "The file is not UTF-16 text beginning with its byte order mark (FF FE), the form in which "
     "this program saves it."},
    {LangSection::Additions, "DataFiles/TooLong",
     "The file holds more than %d characters, the most this program reads."},
    {LangSection::Additions, "DataFiles/NoEntries",
     "The file holds text, but no entry could be found in it."},
    {LangSection::Additions, "DataFiles/SetAside",
     "\"%s\" could not be read when the program started, so it has been renamed to \"%s\" before "
     "saving."},
    {LangSection::Additions, "DataFiles/CantSetAside",
     "\"%s\" could not be read when the program started and cannot be renamed now, so nothing has "
     "been saved in its place !\r\n\r\nSystem message: %s"},
    {LangSection::Additions, "DataFiles/TooLarge",
     "Could not save into \"%s\": the text would hold more than %d characters, the most this "
     "program reads back !\r\n\r\nThe file keeps its previous contents. Remove or shorten "
     "entries to save again."},
    {LangSection::Additions, "Qemu/CommandLineTooLong",
     "The QEMU command line is too long: %d characters, Windows accepts at most %d !\r\n\r\n"
     "QEMU was not started. Shorten the parameters of this entry."},
    {LangSection::Additions, "Qemu/ErrorNoClipboard",
     "QEMU returned error !\r\n\r\nTip: you should check the command line parameters\r\nto see if any are "
     "missing or spelled wrong.\r\nIf you are using the default parameters\r\nyou should adapt them to your "
     "QEMU version.\r\n\r\nThe command line could not be copied into the clipboard: another program is using "
     "it.\r\nClose that program and start this entry again to get the command line."},
    {LangSection::Additions, "Qemu/ErrorTerminal",
     "QEMU returned error !\r\n\r\nTip: you should check the command line parameters\r\nto see if any are "
     "missing or spelled wrong.\r\nIf you are using the default parameters\r\nyou should adapt them to your "
     "QEMU version.\r\n\r\nThe command line is printed above: paste it into a terminal to run QEMU by hand "
     "and read all it says."},
    {LangSection::Additions, "Qemu/FileOnVmDrive",
     "\"%s\" lies on \"%s\", a drive this entry hands to the VM !\r\n\r\nThe drive's volumes are taken "
     "from the host before the VM starts, so QEMU could not read the file.\r\n\r\nQEMU was not started. Copy "
     "the file to another drive and choose it there for this entry."},
    {LangSection::Additions, "Qemu/WaitFailed",
     "The program could not wait for QEMU to end !\r\n\r\nQEMU may still be running: close it, then click "
     "OK to give the drives back to the host."},
    {LangSection::Additions, "Partitions/TryUnmount", "Trying to unmount \"%s\" from \"%s\"..."},
    {LangSection::Additions, "Partitions/CantMountBack",
     "Unable to mount \"%s\" back on \"%s\" !\r\n\r\nSystem message: %s"},
    {LangSection::Additions, "VBoxRoad/LineTooLong",
     "The VirtualBox command line is too long: %d characters, Windows accepts at most %d !\r\n\r\n"
     "The VM was not started. Shorten the exe parameters of this entry."},
    {LangSection::Additions, "VBoxRoad/WaitFailed",
     "The program could not wait for the VM to end !\r\n\r\nThe VM may still be running: close it, then "
     "click OK."},
    {LangSection::Additions, "Editor/Firmware", "Firmware:"},
    {LangSection::Additions, "Editor/FirmwareItems", "BIOS\r\nUEFI"},
    {LangSection::Additions, "Uefi/FirmwareMissing",
     "The UEFI firmware file \"%s\" was not found !\r\n\r\nQEMU was not started. Install QEMU "
     "with its firmware files (its \"share\" folder) or set this entry's firmware to BIOS."},
    {LangSection::Additions, "Uefi/CantCopyVars",
     "Could not create the UEFI variable store \"%s\" of this entry !\r\n\r\nSystem message: "
     "%s\r\n\r\nQEMU was not started."},
    {LangSection::Additions, "Uefi/CantRenameVars",
     "Could not rename the UEFI variable store \"%s\" to \"%s\" !\r\n\r\nSystem message: "
     "%s\r\n\r\nThe entry starts with a fresh variable store next time."},
    {LangSection::Additions, "Journal/NotWritten",
     "The Start journal \"%s\" could not be written !\r\n\r\nSystem message: %s\r\n\r\nIf this Start is interrupted, its clean-up cannot be finished when the program starts next time.\r\nAre you sure you want to continue...?"},
    {LangSection::Additions, "Journal/Unfinished",
     "The clean-up of the Start of \"%s\" on %s was not finished. This has been done now:"},
    {LangSection::Additions, "Journal/StepsLeft",
     "What could not be done is tried again when the program starts next time."},
    {LangSection::Additions, "Journal/Done",
     "The clean-up of that Start is finished."},
    {LangSection::Additions, "Journal/ProgramStillRuns",
     "The Start of \"%s\" on %s has not ended: the program that runs it still runs (process %d).\r\n\r\nNothing of that Start was changed."},
    {LangSection::Additions, "Journal/VmStillRuns",
     "The Start of \"%s\" on %s was interrupted, but its VM still runs (process %d).\r\n\r\nNothing of that Start was changed: its clean-up is finished when the program starts after the VM has ended."},
    {LangSection::Additions, "Journal/Unreadable",
     "The Start journal \"%s\" could not be read, so nothing was done with it. It has been renamed to \"%s\".\r\n\r\nIf a Start was interrupted, check its drives and its VM yourself."},
    {LangSection::Additions, "Journal/CantSetAside",
     "The Start journal \"%s\" could not be read, so nothing was done with it, and it could not be renamed !\r\n\r\nSystem message: %s"},
    {LangSection::Additions, "Journal/MountedBack",
     "\"%s\" was mounted back on \"%s\"."},
    {LangSection::Additions, "Journal/AlreadyMounted",
     "\"%s\" is mounted already."},
    {LangSection::Additions, "Journal/DriveNotAttached",
     "The drive \"%s\" is not attached, so its partitions were not mounted back."},
    {LangSection::Additions, "Journal/PartitionNotFound",
     "Partition %d of \"%s\" was not found, so it was not mounted back on \"%s\"."},
    {LangSection::Additions, "Journal/MountBackFailed",
     "\"%s\" could not be mounted back on \"%s\": %s"},
    {LangSection::Additions, "Journal/DrivesTakenOut",
     "The drives were taken out of \"%s\"."},
    {LangSection::Additions, "Journal/DrivesStay",
     "The drives stay in \"%s\": the option to remove them after closing is off."},
    {LangSection::Additions, "Journal/SavedStateKept",
     "\"%s\" is in a saved state, so the drives were left in it."},
    {LangSection::Additions, "Journal/RemovalFailed",
     "The drives could not be taken out of \"%s\": %s"},
    {LangSection::Additions, "Journal/RemovalNotDone",
     "The drives were not taken out of \"%s\": VirtualBox was not closed."},
    {LangSection::Additions, "Journal/NoVirtualBoxHere",
     "The drives in \"%s\" can only be taken out by the Windows program."},
    {LangSection::Additions, "Journal/FileDeleted",
     "\"%s\" was deleted."},
    {LangSection::Additions, "Journal/FileChanged",
     "\"%s\" was left as it is: it no longer holds what that Start wrote."},
    {LangSection::Additions, "Journal/DeleteFailed",
     "\"%s\" could not be deleted: %s"},
    {LangSection::Additions, "Journal/UefiStoreRemoved",
     "The UEFI variable store \"%s\", which was not complete, was removed."},
    {LangSection::Additions, "Journal/VmFileGone",
     "\"%s\" does not exist any more, so there are no drives to take out of it."},
    {LangSection::Additions, "Journal/DisksReread",
     "The system was asked to read the partitions of \"%s\" again."},
    {LangSection::Additions, "Log/SeeLog",
     "The Start's log: %s"},
    {LangSection::Additions, "Log/QemuSaid",
     "QEMU wrote:\r\n%s"},
    {LangSection::Additions, "Log/LogsButton",
     "Start logs"},
    {LangSection::Additions, "Log/CantOpenLogs",
     "Could not open the folder \"%s\" !"},
    {LangSection::Additions, "Terminal/Yes", "Yes"},
    {LangSection::Additions, "Accessibility/Press", "Press"},
    {LangSection::Additions, "Accessibility/Key", "Key: %s"},
    {LangSection::Additions, "Accessibility/Attached", "attached"},
    {LangSection::Additions, "Accessibility/NotAttached", "not attached"},
    {LangSection::Additions, "Accessibility/Type", "Type"},
    {LangSection::Additions, "Volumes/VolumeOnSeveralDisks",
     "The volume '%s' lies on \"%s\" (%s) and also on %s, a disk that is not handed over !\r\n\r\n"
     "A volume that spans several disks cannot be given to a virtual machine: nothing was locked or "
     "dismounted, and the virtual machine was not started."},
    {LangSection::Additions, "Volumes/VolumeDisksUnknown",
     "Could not find out on which disks the volume '%s' lies !\r\n\r\nSystem message: %s\r\n\r\n"
     "It may lie on a drive handed to the virtual machine, so nothing was locked or dismounted and the "
     "virtual machine was not started. Dismount this volume and start again."},
    {LangSection::Additions, "Volumes/VolumesNotListed",
     "Could not list the volumes of this computer !\r\n\r\nSystem message: %s\r\n\r\n"
     "Nothing was locked or dismounted, and the virtual machine was not started."},
    {LangSection::Additions, "Volumes/SystemDisksUnknown",
     "Could not find out which disks the system runs from !\r\n\r\nSystem message: %s\r\n\r\n"
     "While they are unknown, no drive is offered or handed to a virtual machine."},
};

}  // namespace kelvane::testing
