// The entry editor as the main window's Add and Edit run it.
#include "platform/win32/cdrom_drives_win32.h"
#include "platform/win32/memory_status_win32.h"
#include "ui/entry_editor_form.h"
#include "ui/info_mess_form.h"
#include "ui/main_form.h"

namespace kelvane {

void RunEntryEditor(MainForm& form, std::optional<std::size_t> entry_index, int dropped_drive_number) {
  ProgramData& data = form.data();
  if (entry_index && *entry_index >= data.entries().size()) return;
  win32::Win32CdromDrives cdrom_drives;
  win32::Win32MemoryStatus memory;
  FaultReport faults(form.boxes(), data.language());
  faults.SetOwner(form.window());
  InfoMessForm info(form.instance(), form.services().desktop, faults);
  HostDrives host{data.disks(), data.system_drive(), data.last_system_error()};
  const VBoxRegistry registry{data.files(), data.locale(), form.virtualbox_settings()};
  EditorServices services{form.boxes(), data.language(), data.files(), data.locale(), data.error_texts(),
                          host,         cdrom_drives,    info,         memory,        registry};
  EntryEditor model(services, data.settings(), data.entries(), entry_index, dropped_drive_number);
  const EditorWindowServices window_services{data.locale(), form.boxes(), form.services().windows,
                                             form.services().desktop, faults,
                                             [&form](HWND owner) { form.OpenHelpFor(owner); }, form.message_filter()};
  EntryEditorForm editor(form.instance(), model, window_services);
  if (!editor.ShowModal(form.window())) return;
  const EditorCommit commit = model.Commit(data.entries(), data.index(), data.data_folder(),
                                           reinterpret_cast<WindowHandle>(form.window()));
  form.ShowStoredEntry(commit.row, commit.added, commit.saves);
}

}  // namespace kelvane
