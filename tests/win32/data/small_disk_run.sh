#!/usr/bin/env bash
# Runs a Windows test under Wine (cmake/wine-run.sh) with a fresh 64 KiB tmpfs mounted for it,
# named in KELVANE_SMALL_DISK (Unix variables reach the Windows program), and unmounted after.
# Mounting needs root; without it the variable stays unset and the tests that need a full disk
# skip. Listing the tests mounts nothing.
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
wine_run="$here/../../../cmake/wine-run.sh"
case " $* " in
  *" --gtest_list_tests "*) exec "$wine_run" "$@" ;;
esac
disk=""
if [ "$(id -u)" = 0 ]; then
  disk="$(mktemp -d /tmp/kelvane-small-disk-XXXXXX)"
  if mount -t tmpfs -o size=64k tmpfs "$disk"; then
    export KELVANE_SMALL_DISK="$disk"
  else
    rmdir "$disk"; disk=""
  fi
fi
"$wine_run" "$@"
rc=$?
if [ -n "$disk" ]; then
  umount "$disk" 2>/dev/null || umount -l "$disk"
  rmdir "$disk"
fi
exit "$rc"
