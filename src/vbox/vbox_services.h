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

struct VBoxServices {
  FileSystem& files;
  DiskService& disks;
  Clock& clock;
  IdGenerator& ids;
  MessageBoxes& boxes;
  const Language& language;
  const ErrorTexts& error_texts;
  const Locale& locale;
};

}  // namespace kelvane
