#pragma once
// The operating-system services the VirtualBox road reaches the system through.
namespace kelvane {

class Clock;
class DiskService;
class ErrorTexts;
class FileSystem;
class IdGenerator;
class Language;
class Locale;
class MessageBoxes;
class VmEditObserver;

struct VBoxServices {
  FileSystem& files;
  DiskService& disks;
  Clock& clock;
  IdGenerator& ids;
  MessageBoxes& boxes;
  const Language& language;
  const ErrorTexts& error_texts;
  const Locale& locale;
  // Told before the settings file or a descriptor is changed (the Start's journal); may be none.
  VmEditObserver* observer = nullptr;
};

}  // namespace kelvane
