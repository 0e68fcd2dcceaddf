#!/usr/bin/env bash
# Builds the Debian package of the kelvane command: build_deb.sh PROGRAM VERSION SOURCE_DIR WORK_DIR OUTPUT
# PROGRAM is the command as built (without sanitizers); WORK_DIR is emptied and holds the
# package's tree; OUTPUT is the .deb written.
set -euo pipefail
program=$1 version=$2 source=$3 work=$4 output=$5
here="$source/packaging/linux"
maintainer="Kelvane developers <developers@kelvane.org>"

rm -rf "$work"
root="$work/root"
mkdir -p "$root/DEBIAN" "$root/usr/bin" "$root/usr/share/kelvane/Languages" "$root/usr/share/man/man1" \
         "$root/usr/share/bash-completion/completions" "$root/usr/share/doc/kelvane"

install -m 0755 "$program" "$root/usr/bin/kelvane"
strip --remove-section=.comment --remove-section=.note --strip-unneeded "$root/usr/bin/kelvane"
install -m 0644 "$source"/Languages/*.lng "$root/usr/share/kelvane/Languages/"
install -m 0644 "$here/kelvane.bash-completion" "$root/usr/share/bash-completion/completions/kelvane"

# The manual page from the command's own help: the program's, then each command's.
commands=$("$root/usr/bin/kelvane" --help | sed -n '/^Commands:/,/^$/s/^  \([a-z][a-z-]*\) .*/\1/p')
{
  "$root/usr/bin/kelvane" --help
  for command in $commands; do "$root/usr/bin/kelvane" "$command" --help; done
} | awk -v version="$version" -f "$here/manpage.awk" > "$work/kelvane.1"
gzip -9n < "$work/kelvane.1" > "$root/usr/share/man/man1/kelvane.1.gz"

sed "s/@VERSION@/$version/g" "$here/copyright" > "$root/usr/share/doc/kelvane/copyright"
chmod 0644 "$root/usr/share/doc/kelvane/copyright"
sed -e "s/@VERSION@/$version/g" -e "s/@MAINTAINER@/$maintainer/g" "$here/changelog" |
  gzip -9n > "$root/usr/share/doc/kelvane/changelog.gz"

# The libraries the command links, as Debian's own packages depend on them.
mkdir -p "$work/shlibs/debian"
printf 'Source: kelvane\n\nPackage: kelvane\nArchitecture: amd64\n' > "$work/shlibs/debian/control"
shlibs=$(cd "$work/shlibs" && dpkg-shlibdeps -O "$root/usr/bin/kelvane" | sed -n 's/^shlibs:Depends=//p')

installed_size=$(du -k -s --exclude=DEBIAN "$root" | cut -f1)
cat > "$root/DEBIAN/control" <<CONTROL
Package: kelvane
Version: $version
Architecture: amd64
Maintainer: $maintainer
Installed-Size: $installed_size
Depends: $shlibs, qemu-system-x86
Recommends: ovmf
Section: otherosfs
Priority: optional
Homepage: https://kelvane.org/
Description: boot a virtual machine in QEMU from a real drive
 kelvane starts QEMU with a real drive of this computer, such as a USB stick
 that holds an operating system, as the virtual machine's disk: it unmounts
 the drive's partitions, runs QEMU, waits for it and mounts them back. It
 keeps a list of entries in the same files as the Windows program Kelvane,
 so an entries file moves between the two systems.
 .
 The guest writes straight to the drive. UEFI boots need the firmware of the
 ovmf package.
CONTROL
(cd "$root" && find usr -type f -print0 | sort -z | xargs -0 md5sum) > "$root/DEBIAN/md5sums"
chmod 0644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"
find "$root" -type d -exec chmod 0755 {} +

dpkg-deb --root-owner-group -Zxz --build "$root" "$output" >/dev/null
