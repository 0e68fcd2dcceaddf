#!/usr/bin/env bash
# Checks the Debian package of the kelvane command: check_deb.sh DEB VERSION WORK_DIR
# lintian finds no error; the package holds the command, its translations, its manual page
# (which man reads) and its completion (which completes commands, options, entry and drive
# names); as root it is also installed with apt, run and removed again. The command never
# reads this machine's drives here: it runs on a fake host tree of its own.
set -euo pipefail
deb=$1 version=$2 work=$3
fail() { echo "check_deb: $*" >&2; exit 1; }

rm -rf "$work" && mkdir -p "$work"

# lintian: errors fail the check; warnings are shown.
lintian_output=$(lintian --tag-display-limit 0 "$deb" 2>&1) || true
echo "$lintian_output"
if grep -q '^E: ' <<<"$lintian_output"; then fail "lintian reports errors"; fi

# The files, as dpkg-deb unpacks them.
dpkg-deb -x "$deb" "$work/root"
expected="./usr/bin/kelvane
./usr/share/bash-completion/completions/kelvane
./usr/share/doc/kelvane/changelog.gz
./usr/share/doc/kelvane/copyright
./usr/share/kelvane/Languages/Deutsch.lng
./usr/share/man/man1/kelvane.1.gz"
actual=$(cd "$work/root" && find . -type f | sort)
[[ $actual == "$expected" ]] || fail "the package holds:"$'\n'"$actual"
fields=$(dpkg-deb -f "$deb" Package Version Architecture Depends Recommends)
grep -qx "Version: $version" <<<"$fields" || fail "version: $fields"
grep -q "^Depends: .*qemu-system-x86" <<<"$fields" || fail "no dependency on qemu-system-x86: $fields"
grep -qx "Recommends: ovmf" <<<"$fields" || fail "no recommendation of ovmf: $fields"
kelvane="$work/root/usr/bin/kelvane"
[[ $("$kelvane" --version) == "kelvane $version" ]] || fail "--version says $("$kelvane" --version)"
file "$kelvane" | grep -q "stripped" && ! file "$kelvane" | grep -q "not stripped" || fail "the command is not stripped"
if ldd "$kelvane" | grep -q 'libasan\|libubsan'; then fail "the command was built with sanitizers"; fi

# The manual page reads, with every command and the exit codes.
page=$(MANWIDTH=200 man -P cat -l "$work/root/usr/share/man/man1/kelvane.1.gz" 2>"$work/man-warnings" | tr -s " ")
[[ ! -s $work/man-warnings ]] || fail "man: $(cat "$work/man-warnings")"
for text in "kelvane - boot a virtual machine" "EXIT CODES" "kelvane start NAME|NUMBER" "--params TEXT" "--sysfs-root DIR"; do
  grep -qF -- "$text" <<<"$page" || fail "the manual page lacks \"$text\""
done

# The completion, in a bash of its own, with the unpacked command first on PATH and a fake host
# (a USB stick "Acme Flash, 1.00 GB" at sdb) and configuration folder.
host="$work/host"
device="$host/sys/devices/pci0000:00/usb1/1-1/host6/target6:0:0/6:0:0:0"
mkdir -p "$device/block/sdb" "$host/sys/block" "$host/dev" "$work/config/kelvane"
printf 'Acme    \n' > "$device/vendor"; printf 'Flash\n' > "$device/model"
printf '8:16\n' > "$device/block/sdb/dev"; printf '2097152\n' > "$device/block/sdb/size"
ln -s ../../../6:0:0:0 "$device/block/sdb/device"
ln -s ../devices/pci0000:00/usb1/1-1/host6/target6:0:0/6:0:0:0/block/sdb "$host/sys/block/sdb"
touch "$host/dev/sdb" "$host/mountinfo" "$host/swaps"
printf '[My Stick]\r\nType=Qemu\r\n[Other]\r\nType=Qemu\r\n' | iconv -t UTF-16LE | { printf '\xff\xfe'; cat; } \
  > "$work/config/kelvane/kelvane.vml"
complete_line() {  # the completions of a command line whose last word is being typed
  PATH="$work/root/usr/bin:$PATH" XDG_CONFIG_HOME="$work/config" bash --norc --noprofile -c '
    source "$1"; shift
    COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    _kelvane; printf "%s\n" "${COMPREPLY[@]}"' complete "$work/root/usr/share/bash-completion/completions/kelvane" "$@"
}
tree=(--sysfs-root "$host/sys" --dev-root "$host/dev" --mountinfo "$host/mountinfo" --swaps "$host/swaps")
expect_completion() {  # expected (lines), then the command line
  local expected=$1; shift
  local got; got=$(complete_line "$@" | sort)
  [[ $got == "$(sort <<<"$expected")" ]] || fail "completing \"$*\": got \"$got\", wanted \"$expected\""
}
expect_completion $'add-qemu\ndrives\nhelp\nlist\nlog\nremove\nstart' kelvane ""
expect_completion $'start' kelvane st
expect_completion $'--uefi' kelvane add-qemu X --ue
expect_completion $'--memory\n--mountinfo' kelvane add-qemu X --m
expect_completion 'My\ Stick' kelvane "${tree[@]}" start M
expect_completion $'My\\ Stick\nOther' kelvane "${tree[@]}" remove --yes ""
expect_completion 'Acme\ Flash\,\ 1.00\ GB' kelvane "${tree[@]}" add-qemu New --drive A
expect_completion $'sb16' kelvane add-qemu New --audio s

# Installed, as a user would: only where this runs as root, and only when no kelvane package is
# installed already (it would be replaced and removed).
if [[ $(id -u) == 0 ]] && ! dpkg-query -W -f='${Status}' kelvane 2>/dev/null | grep -q "ok installed"; then
  apt_options=(-y -qq --no-install-recommends -o DPkg::Lock::Timeout=300)
  DEBIAN_FRONTEND=noninteractive apt-get install "${apt_options[@]}" "$(realpath "$deb")" >"$work/apt.log" 2>&1 ||
    fail "apt-get install: $(cat "$work/apt.log")"
  installed=$(/usr/bin/kelvane --version) || true
  DEBIAN_FRONTEND=noninteractive apt-get remove --purge "${apt_options[@]}" kelvane >>"$work/apt.log" 2>&1 ||
    fail "apt-get remove: $(cat "$work/apt.log")"
  [[ $installed == "kelvane $version" ]] || fail "the installed command says \"$installed\""
  [[ ! -e /usr/bin/kelvane ]] || fail "/usr/bin/kelvane stayed after the removal"
  echo "check_deb: installed, ran and removed"
else
  echo "check_deb: not installed (not root, or a kelvane package is installed already)"
fi
echo "check_deb: passed"
