#pragma once
#include "platform/window_handle.h"

namespace kelvane {

class InstanceMapping;
class TopLevelWindows;
class MessageBoxes;
class Language;
class WindowList;

enum class InstanceCheck { Continue, Terminate };

// Refuses a second instance: a visible first instance is restored (its application window
// restores a minimized main window) and brought forward, and this one ends; a
// hidden one (its VM runs) may be closed by force at the user's request, after which the check
// runs again.
InstanceCheck CheckSingleInstance(InstanceMapping& mapping, TopLevelWindows& windows,
                                  WindowList& window_list, MessageBoxes& boxes,
                                  const Language& language, WindowHandle own_application_window);

class AdministratorCheck;

// True when start-up may go on; otherwise the user has been told to run as administrator.
bool CheckAdministrator(const AdministratorCheck& check, MessageBoxes& boxes,
                        const Language& language, WindowHandle owner);

}  // namespace kelvane
