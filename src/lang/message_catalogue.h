#pragma once
// Every message of the program, one row each (message_catalogue.cpp): where the language
// documents hold its text, its English text, and the box it is shown in. Texts that other
// texts are made of (the VirtualBox road's reasons, operation names, progress texts) are rows
// too. Show them with lang/messages.h.
#include <span>
#include <string_view>

#include "lang/language.h"
#include "platform/message_box.h"

namespace kelvane {

// One per row, in the table's order. Named after the key; a key that two sections share is
// prefixed with the section (Editor, Options) where it is not Main's.
enum class Msg {
  // Main/Messages
  NoInternet,
  NoHelp,
  TryLock,
  CancelLock,
  CantOpenToRead,
  CantRead,
  CantCreate,
  CantCreateOrOpen,
  CantWrite,
  SureDeleteEntry,
  UnknownError,
  ErrorRetrievingPathID,
  ErrorRetrievingPath,
  CouldNotFindVM,
  VBManDetected,
  CouldNotCloseVBMan,
  ErrorVBManNotClosed,
  AnotherVBManSession,
  VBVMDetected,
  AnotherVBVMDetected,
  ErrorVBVMNotClosed,
  ErrorVBVMAlready,
  WaitingVBSVCToClose,
  CancelHide,
  OutOfTimeVBSVC,
  VBSVCStillOpened,
  WaitingPrevSession,
  CancelSkip,
  FirstDriveWUsb,
  FirstDrive,
  DriveWUsb,
  Drive,
  SecDriveWUsb,
  SecDrive,
  CantAccessVolume,
  UnableDismVolume,
  UnableFindDevice,
  CannotAccessCDROM,
  CannotAccessMedium,
  CDROMDoesntExist,
  PleaseAllowAccess,
  SectionNotFound,
  SavedStateOpen,
  SavedStateClose,
  DividedSnapshots,
  RemoveDriveOp,
  DetachDriveOp,
  BrokenXML,
  ErrorWriteProtection,
  ErrorSpaceVolume,
  ErrorWriteVolume,
  UnableFreeInfo,
  FreePortAdvice,
  FreePort,
  AttachDriveOp,
  FreePortAdviceIde,
  NoStorageAdvice,
  WarnBootFirstDrive,
  WarnBootDrive,
  ErrorVBMan,
  HardwareVirtOp,
  VBManErrorCode,
  VBManExitError,
  VBManUnableLaunch,
  CantAddDrives,
  VBUnableLaunch,
  CantDeleteFile,
  CantRemoveDrives,
  QEMUError,
  QEMUStartError,
  NotUSBDrive,
  ErrorAccessDrive,
  CantUseOSDrive,
  ErrorGetDriveNr,
  ErrorAccessVolDrive,
  NotRemFixedLocalDrive,
  NotVolDrive,
  JustOneItem,
  StartAsAdministrator,
  AlreadyStarted,
  // AddEdit/Messages
  SetAName,
  EntryExists,
  SetVMPath,
  VMNotFound,
  SetExeParam,
  SetExeParamCor,
  SetVMName,
  NoVMsFound,
  ChooseFirstDrive,
  ChooseDrive,
  DifSecDrive,
  MemoryRange,
  MoreThanHalfRam,
  HDDNotFound,
  AddFirstPort,
  EditorNotAFile,
  EditorJustOneItem,
  NotACD,
  NotACDOrIso,
  NotUSB,
  EditorCantReadDrive,
  EditorErrorAccessDrive,
  EditorCantUseOSDrive,
  ErrorDriveNumber,
  ErrorAccessVolume,
  NotADrive,
  NotAVolOrDrive,
  // Options/Messages
  ProperWaitTime,
  FileDoesntExist,
  OptionsNotAFile,
  OptionsJustOneItem,
  // InfoMess
  InfoStart,
  // Additions
  Unreadable,
  NoMark,
  TooLong,
  NoEntries,
  SetAside,
  CantSetAside,
  TooLarge,
  CommandLineTooLong,
  QEMUErrorNoClipboard,
  QEMUErrorTerminal,
  FileOnVmDrive,
  QemuWaitFailed,
  TryUnmount,
  CantMountBack,
  LineTooLong,
  VmWaitFailed,
  FirmwareMissing,
  CantCopyVars,
  CantRenameVars,
  JournalNotWritten,
  JournalUnfinished,
  JournalStepsLeft,
  JournalDone,
  ProgramStillRuns,
  VmStillRuns,
  JournalUnreadable,
  JournalCantSetAside,
  MountedBack,
  AlreadyMounted,
  DriveNotAttached,
  PartitionNotFound,
  MountBackFailed,
  DrivesTakenOut,
  DrivesStay,
  SavedStateKept,
  RemovalFailed,
  RemovalNotDone,
  NoVirtualBoxHere,
  DescriptorDeleted,
  DescriptorChanged,
  DeleteFailed,
  UefiStoreRemoved,
  VmFileGone,
  DisksReread,
  SeeLog,
  QemuSaid,
  LogsButton,
  CantOpenLogs,
  VolumeOnSeveralDisks,
  VolumeDisksUnknown,
  VolumesNotListed,
  SystemDisksUnknown,
  YesAnswer,
  // Not in the language documents
  CantLockVolume,
  NoLanguageChosen,
  ConfigurationCantOpen,
  ConfigurationCantRead,
  CorruptLanguageFile,
  CorruptLanguageResource,
  CorruptProgramFile,

  Count  // not a message: the number of rows
};

// Where a text is in the language documents.
struct TextPlace {
  LangSection section;
  std::string_view group;  // the element between the section and the key; empty for none
  // False: the caption is English too, for boxes shown while no document can be trusted.
  bool caption_translated = true;
};

// A box's caption: the element of section MessagesType named as its English text.
enum class MessageCaption { None, Information, Warning, Error };

// How a message is shown; caption None for texts that go into other texts or dialogs.
struct BoxStyle {
  MessageCaption caption = MessageCaption::None;
  MessageIcon icon = MessageIcon::None;
  MessageButtons buttons = MessageButtons::Ok;
  int default_button = 1;  // 1-based
  bool yes_shares_disk = false;  // see MessageBoxRequest
};

struct MessageRow {
  Msg id;
  TextPlace place;
  std::string_view key;      // empty: the text is never translated
  std::string_view english;  // real line breaks; a printf-like format where it takes arguments
  BoxStyle box;
};

const MessageRow& RowOf(Msg id);
std::span<const MessageRow> MessageRows();

}  // namespace kelvane
