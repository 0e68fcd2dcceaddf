#pragma once
// The VirtualBox road's message texts: each key of the language document with its English
// default (real line breaks), and the lookups that fill them in.
#include <initializer_list>
#include <string>
#include <string_view>

#include "lang/language.h"

namespace kelvane {

struct MessageText {
  std::string_view key;
  std::string_view english;
};

// Section Main, path Messages.
namespace main_text {
inline constexpr MessageText kUnknownError{
    "UnknownError",
    "unknown error, please report it to the author\r\nwith a complete description of what "
    "you're doing."};
inline constexpr MessageText kErrorRetrievingPathID{
    "ErrorRetrievingPathID",
    "error retrieving VM path/ID from the exe parameters,\r\nplease fix the path/ID."};
inline constexpr MessageText kErrorRetrievingPath{
    "ErrorRetrievingPath",
    "error retrieving VM path from Virtualbox.xml,\r\nplease replace the file or allow reading."};
inline constexpr MessageText kCouldNotFindVM{
    "CouldNotFindVM",
    "could not find the VM in VirtualBox configuration files,\r\nplease set a valid VM."};
inline constexpr MessageText kPleaseAllowAccess{
    "PleaseAllowAccess", "error accessing \"%s\",\r\nplease allow access.\r\nSystem message: %s"};
inline constexpr MessageText kSectionNotFound{
    "SectionNotFound",
    "\"%s\" section not found in the vbox file !\r\n\r\nIt seems Oracle changed the file format "
    "or you have a corrupted file."};
inline constexpr MessageText kSavedStateOpen{
    "SavedStateOpen",
    "It appears this VM is in a saved state so it will not be modified, only started...\r\n\r\n"
    "Just so you know, it is not a good idea to save the state of a VM with a real drive,\r\n"
    "because it will increase the risk of corrupting the data from that drive..."};
inline constexpr MessageText kSavedStateClose{
    "SavedStateClose",
    "It appears this VM is in a saved state so it will not be modified, only closed...\r\n\r\n"
    "Just so you know, it is not a good idea to save the state of a VM with a real drive,\r\n"
    "because it will increase the risk of corrupting the data from that drive..."};
inline constexpr MessageText kDividedSnapshots{
    "DividedSnapshots",
    "the content of \"%s\" is divided into %d snapshot(s).\r\nIt is not a good idea using "
    "snapshots with real drives. But if you really want to at least do this:\r\nIf you created a "
    "snapshot or linked clone this VM you should of manually detached any\r\nKELVDrive***.vmdk "
    "drive from the storage controller(s) before the snapshoting/cloning operation."};
inline constexpr MessageText kRemoveDriveOp{"RemoveDriveOp", "removing the drive"};
inline constexpr MessageText kDetachDriveOp{"DetachDriveOp", "detaching the drive"};
inline constexpr MessageText kAttachDriveOp{"AttachDriveOp", "attaching the drive"};
inline constexpr MessageText kHardwareVirtOp{"HardwareVirtOp", "changing hardware virtualization"};
inline constexpr MessageText kBrokenXML{
    "BrokenXML",
    "error accessing xml structure from \"%s\",\r\nplease repair the file or replace it with a "
    "backup copy."};
inline constexpr MessageText kErrorWriteProtection{
    "ErrorWriteProtection",
    "error writing in \"%s\",\r\nplease remove the write protection.\r\n\r\nSystem message: %s"};
inline constexpr MessageText kErrorSpaceVolume{
    "ErrorSpaceVolume",
    "error writing in \"%s\",\r\nplease free some space or check the volume '%s' for "
    "errors.\r\n\r\nSystem message: %s"};
inline constexpr MessageText kErrorWriteVolume{
    "ErrorWriteVolume",
    "error writing in \"%s\",\r\nplease remove the write protection or check the volume '%s' for "
    "errors.\r\nSystem message: %s"};
inline constexpr MessageText kUnableFreeInfo{
    "UnableFreeInfo",
    "unable to find an unused vmdk file name in\r\n\"KELVDrive000..KELVDriveFFF\" range. Please "
    "detach and delete the unused ones.\r\nYou can do that by starting the VirtualBox Manager, "
    "then the VirtualBox Media Manager\r\n\r\nand deleting one or more KELVDrive***.vmdk."};
inline constexpr MessageText kFreePortAdvice{
    "FreePortAdvice",
    "unable to find a free port in the storage controller in the VirtualBox VM,\r\nplease free "
    "one and try again.\r\nYou can do that by starting the VirtualBox Manager, editing the VM's "
    "storage options\r\nand increasing the Port Count of the storage controller."};
inline constexpr MessageText kFreePort{
    "FreePort",
    "unable to find a free port in the storage controllers in the VirtualBox VM,\r\nplease free "
    "one and try again."};
inline constexpr MessageText kFreePortAdviceIde{
    "FreePortAdviceIde",
    "unable to find a free port in the storage controller in the VirtualBox VM,\r\nplease free "
    "one and try again.\r\nYou can do that by starting the VirtualBox Manager, editing the VM's "
    "storage options\r\nand deleting one or more drives from the IDE controller."};
inline constexpr MessageText kNoStorageAdvice{
    "NoStorageAdvice",
    "unable to find a storage controller in the VirtualBox VM,\r\nplease add one and try "
    "again.\r\nYou can do that by starting the VirtualBox Manager, editing the VM's storage "
    "options\r\nand adding a storage controller."};
inline constexpr MessageText kWarnBootFirstDrive{
    "WarnBootFirstDrive",
    "It seems this VM won't be able to boot from the first drive (%s)\r\nbecause other drive(s) "
    "is/are attached to the storage controller in prior position(s).\r\n\r\nMy advice is to free "
    "a port in the storage controller before the other drive(s).\r\nYou can do that by starting "
    "the VirtualBox Manager, editing the VM's storage options\r\nand moving the other drive(s) "
    "into subsequent port(s) in the storage controller.\r\n\r\nAre you sure you want to "
    "continue...?"};
inline constexpr MessageText kWarnBootDrive{
    "WarnBootDrive",
    "It seems this VM won't be able to boot from the drive (%s)\r\nbecause other drive(s) is/are "
    "attached to the storage controller in prior position(s).\r\n\r\nMy advice is to free a port "
    "in the storage controller before the other drive(s).\r\nYou can do that by starting the "
    "VirtualBox Manager, editing the VM's storage options\r\nand moving the other drive(s) into "
    "subsequent port(s) in the storage controller.\r\n\r\nAre you sure you want to "
    "continue...?"};
inline constexpr MessageText kCantAddDrives{
    "CantAddDrives",
    "Could not automatically add the drive(s) to the VirtualBox VM.\r\n\r\nPossible reason: "
    "%s\r\n\r\nAre you sure you want to continue (not recommended)...?"};
inline constexpr MessageText kCantRemoveDrives{
    "CantRemoveDrives",
    "Could not automatically remove the drive(s) from the VirtualBox VM.\r\n\r\nPossible "
    "reason: "};
inline constexpr MessageText kCantDeleteFile{
    "CantDeleteFile", "Could not delete the file \"%s\" !\r\nSystem message: %s"};

// The window and process watch: VirtualBox Manager, VM windows, the service and the previous
// session.
inline constexpr MessageText kVBManDetected{
    "VBManDetected",
    "VirtualBox Manager was detected.\r\nIt is highly recommended not to be used in the same "
    "time !\r\n\r\nShould I close it...? (it will take a few sec to fully close)"};
inline constexpr MessageText kCouldNotCloseVBMan{
    "CouldNotCloseVBMan",
    "Could not close VirtualBox Manager automatically !\r\n\r\nPlease close it manually and "
    "click on %s...  (it will take a few sec to fully close)"};
inline constexpr MessageText kErrorVBManNotClosed{"ErrorVBManNotClosed",
                                                  "Error: VirtualBox Manager not closed !"};
inline constexpr MessageText kAnotherVBManSession{
    "AnotherVBManSession",
    "Another VirtualBox Manager was detected.\r\nIt is highly recommended not to be used in the "
    "same time !\r\n\r\nShould I close it...? (it will take a few sec to fully close)"};
inline constexpr MessageText kVBVMDetected{
    "VBVMDetected",
    "A VirtualBox VM was detected.\r\nIt is highly recommended not to be used in the same time "
    "!\r\n\r\nPlease close it and click on %s... (it will take a few sec to fully close)"};
inline constexpr MessageText kAnotherVBVMDetected{
    "AnotherVBVMDetected",
    "Another VirtualBox VM was detected.\r\nIt is highly recommended not to be used in the same "
    "time !\r\n\r\nPlease close it and click on %s... (it will take a few sec to fully close)"};
inline constexpr MessageText kErrorVBVMNotClosed{"ErrorVBVMNotClosed",
                                                 "Error: VirtualBox VM not closed !"};
inline constexpr MessageText kErrorVBVMAlready{
    "ErrorVBVMAlready",
    "The VirtualBox VM is already started.\r\nIts configuration cannot be updated.\r\n\r\n"
    "Please close it and click on %s... (it will take a few sec to fully close)"};
inline constexpr MessageText kWaitingVBSVCToClose{
    "WaitingVBSVCToClose", "Waiting for \"VBoxSVC.exe\" (a VirtualBox component) to close..."};
inline constexpr MessageText kCancelHide{"CancelHide", "Hide"};
inline constexpr MessageText kOutOfTimeVBSVC{
    "OutOfTimeVBSVC",
    "Out of time waiting for \"VBoxSVC.exe\" (a VirtualBox component) to close...!\r\n\r\n"
    "Should I forcibly close it...?"};
inline constexpr MessageText kVBSVCStillOpened{"VBSVCStillOpened",
                                               "\"VBoxSVC.exe\" is still opened !\r\n\r\nExiting..."};
inline constexpr MessageText kWaitingPrevSession{
    "WaitingPrevSession", "Waiting for the previous VM session to be properly closed..."};
inline constexpr MessageText kCancelSkip{"CancelSkip", "Skip this (unsafe)"};

// VBoxManage jobs and the VirtualBox launch.
inline constexpr MessageText kErrorVBMan{
    "ErrorVBMan",
    "Out of time waiting for VBoxManage.exe to finish the current job (%s) !\r\n\r\nJob = "
    "%s\r\n\r\nThis is a VirtualBox bug. My advice is to wait 20..30 seconds and try again..."};
inline constexpr MessageText kVBManErrorCode{
    "VBManErrorCode",
    "VBoxManage.exe returned error code %d for the current job (%s) !\r\n\r\nJob = %s"};
inline constexpr MessageText kVBManExitError{
    "VBManExitError",
    "Error getting the exit code for the current VBoxManage job (%s) !\r\n\r\nJob = %s"};
inline constexpr MessageText kVBManUnableLaunch{
    "VBManUnableLaunch", "Unable to launch VBoxManage.exe !\r\n\r\nSystem message: %s"};
inline constexpr MessageText kVBUnableLaunch{
    "VBUnableLaunch", "Unable to launch VirtualBox.exe !\r\n\r\nSystem message: %s"};
}  // namespace main_text

// Section Additions, group VBoxRoad: texts of the VirtualBox road that the first language
// documents did not have.
namespace road_text {
inline constexpr MessageText kLineTooLong{
    "LineTooLong",
    "The VirtualBox command line is too long: %d characters, Windows accepts at most %d !\r\n\r\n"
    "The VM was not started. Shorten the exe parameters of this entry."};
}  // namespace road_text

// Section AddEdit, path Messages: the entry editor's checks of the VM reference.
namespace editor_text {
inline constexpr MessageText kSetVMPath{"SetVMPath", "Please set the VM Path !"};
inline constexpr MessageText kVMNotFound{
    "VMNotFound",
    "Could not find this VM in the VirtualBox configuration files !\r\nPlease make sure that "
    "VirtualBox is properly installed\r\nand the VM is properly registered in the VirtualBox "
    "Manager."};
inline constexpr MessageText kSetExeParam{"SetExeParam", "Please set the exe parameters !"};
inline constexpr MessageText kSetExeParamCor{
    "SetExeParamCor",
    "Please set the exe parameters correctly !\r\nJust use <<--startvm \"Path_to_VM or GUID\">> "
    "(without the <<>>)"};
inline constexpr MessageText kSetVMName{"SetVMName", "Please set a VM name !"};
inline constexpr MessageText kNoVMsFound{
    "NoVMsFound",
    "Please add a VM in VirtualBox Manager or solve the problem\r\nwith VirtualBox installation "
    "so you can set a VM name !"};
}  // namespace editor_text

// A text of section Main, path Messages.
std::wstring MainText(const Language& language, const MessageText& text);
std::wstring MainTextFmt(const Language& language, const MessageText& text,
                         std::initializer_list<FormatArg> args);
// A text of section AddEdit, path Messages.
std::wstring EditorText(const Language& language, const MessageText& text);
// A text of section Additions, group VBoxRoad.
std::wstring RoadTextFmt(const Language& language, const MessageText& text,
                         std::initializer_list<FormatArg> args);
// The caption "Warning" of section MessagesType.
std::wstring WarningCaption(const Language& language);
// The caption "Error" of section MessagesType.
std::wstring ErrorCaption(const Language& language);

// The reason text without the CR and LF characters at its end, as the questions show it.
std::wstring WithoutTrailingLineBreaks(std::wstring reason);

}  // namespace kelvane
