#!/bin/bash
# The Debian package `cpack -G DEB` makes from the build folder: it holds the installed tree under
# /usr, its Depends names the Qt 6 libraries the program links (found by dpkg-shlibdeps) and the
# packages it loads at run time, and the program it carries answers --version once unpacked.
# Exits 77 (skipped) where dpkg-deb or dpkg-shlibdeps is missing.
# Usage: package_acceptance.sh <cpack> <build folder> <project version>
set -u
cpack="$1"
build="$2"
version="$3"
for tool in dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing (dpkg-dev installs it), so no package is made"; exit 77; }
done
work=$(mktemp -d /tmp/wrenloft-package-XXXXXX)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/support.sh"

if ! "$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  echo "FAIL: cpack -G DEB (build every target first)"
  exit 1
fi
deb="$work/out/wrenloft_${version}_$(dpkg --print-architecture).deb"
check "cpack made $(basename "$deb")" [ -f "$deb" ]
[ -f "$deb" ] || { ls "$work/out"; exit 1; }

id=com.brambleoakworks.wrenloft
dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./||' >"$work/contents"
for file in usr/bin/wrenloft usr/share/applications/$id.desktop usr/share/mime/packages/$id.xml \
    usr/share/metainfo/$id.metainfo.xml usr/share/icons/hicolor/scalable/apps/$id.svg \
    usr/share/icons/hicolor/16x16/apps/$id.png usr/share/icons/hicolor/256x256/apps/$id.png \
    usr/share/wrenloft/WrenloftHelp.md usr/share/wrenloft/Fonts/OpenDyslexic-Regular.otf \
    usr/share/wrenloft/Wrenloft-blocking-seed.json usr/share/wrenloft/Icons/magnifyingglass.svg; do
  check "the package holds /$file" grep -qx "$file" "$work/contents"
done

check "the package is wrenloft $version" [ "$(dpkg-deb -f "$deb" Package Version | tr '\n' ' ')" = "Package: wrenloft Version: $version " ]
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# Each alternative of each dependency, without its version.
names=$(sed 's/([^)]*)//g; s/[,|]/\n/g' <<<"$depends" | tr -d ' ' | sort -u)
for package in libqt6core6 libqt6gui6 libqt6widgets6 libqt6webenginecore6 libqt6webenginewidgets6 libqt6svg6 \
    libenchant-2-2 \
    libqt6webenginecore6-bin qt6-qpa-plugins fonts-dejavu-core fonts-sil-charis fonts-texgyre fonts-urw-base35 \
    gstreamer1.0-plugins-base gstreamer1.0-plugins-good hunspell-en-us hunspell-dictionary; do
  check "Depends names $package" grep -qx "$package" <<<"$names"
done

dpkg-deb -x "$deb" "$work/root"
got=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$work/root/usr/bin/wrenloft" --version)
check "the packaged program answers --version ($got)" [ "$got" = "Wrenloft $version" ]
[ $failed -eq 0 ] && echo "PASS: the Debian package holds the installed tree and names what it needs"
exit $failed
