/*
 * Tells whether the program's token holds the built-in Administrators group, by building that
 * group's SID and checking the caller's token against it.
 */
#include "platform/win32/administrator_win32.h"

#include <windows.h>

#include "platform/win32/unique_handle.h"

namespace kelvane::win32 {

bool Win32AdministratorCheck::IsAdministrator() const {
  SID_IDENTIFIER_AUTHORITY nt_authority = SECURITY_NT_AUTHORITY;
  PSID raw = nullptr;
  if (!::AllocateAndInitializeSid(&nt_authority, 2, SECURITY_BUILTIN_DOMAIN_RID,
                                  DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0, 0, &raw)) {
    return false;
  }
  UniqueSid sid(raw);
  BOOL member = FALSE;
  // A null token means the calling thread's own; a failed check counts as not administrator.
  if (!::CheckTokenMembership(nullptr, sid.get(), &member)) return false;
  return member != FALSE;
}

}  // namespace kelvane::win32
