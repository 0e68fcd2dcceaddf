// The entry editor as the main window's Add and Edit run it.
#include "ui/entry_editor_form.h"
#include "ui/info_mess_form.h"
#include "ui/main_form.h"

namespace kelvane {

void RunEntryEditor(MainForm& form, std::optional<std::size_t> entry_index, int dropped_drive_number) {
  ProgramData& data = form.data();
  // An Edit index past the end of the entry list ends the call with nothing shown; Add passes no
  // index and goes on.
  if (entry_index && *entry_index >= data.entries().size()) return;
  Win32Services& os = form.services();
  FaultReport faults(form.boxes(), data.language());
  // Faults from the editor and its info box are centred on the main window while that window is
  // shown.
  faults.SetOwner(form.window());
  InfoMessForm info(form.instance(), os.desktop, faults);
  HostDrives host{data.disks(), data.system_disks(), data.last_system_error()};
  const VBoxRegistry registry{data.files(), data.locale(), form.virtualbox_settings()};
  EditorServices services{form.boxes(), data.language(), data.files(), data.locale(), data.error_texts(),
                          host,         os.cdrom_drives, info,         os.memory,     registry};
  EntryEditor model(services, data.settings(), data.entries(), entry_index, dropped_drive_number);
  const EditorWindowServices window_services{data.locale(), form.boxes(), os.windows, os.desktop, faults,
                                             [&form](HWND owner) { form.OpenHelpFor(owner); }, form.message_filter()};
  EntryEditorForm editor(form.instance(), model, window_services);
  // Cancel, Esc or the close box ends the call here, and Commit is never called.
  if (!editor.ShowModal(form.window())) return;
  // Only after OK does the model write the entry into the list and the index; the row, whether it
  // was added and the saves then go to the main window to show.
  const EditorCommit commit = model.Commit(data.entries(), data.index(), data.data_folder(),
                                           reinterpret_cast<WindowHandle>(form.window()));
  form.ShowStoredEntry(commit.row, commit.added, commit.saves);
}

}  // namespace kelvane
