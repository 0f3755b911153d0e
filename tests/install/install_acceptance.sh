#!/bin/bash
# Wrenloft installed as Linux software. `cmake --install` into a staged DESTDIR lays out the
# program, its resource folder (the one the build folder's program reads) and the desktop's files,
# and nothing else; the launcher entry and the software-centre text pass their validators; a MIME
# database built from the staged tree alone calls project files by our type (through GIO and
# through the generic opener) and names our entry to open them. Then, under a virtual X server,
# the staged program, started through a link with no resource variable set, opens a document and
# reads its help and fonts from beside itself; `gio open` starts it on a project from the staged
# launcher entry, and `xdg-open` hands it an older project. Screenshots are left in <shots>.
# Usage: install_acceptance.sh <cmake> <build folder> <project version> <shots folder>
# The program it runs is the staged one, installed below: no build folder's program.
source "$(dirname "$0")/../app/app_session.sh"
appSession install /dev/null "$4" desktop-file-validate appstreamcli update-mime-database \
  update-desktop-database xdg-mime mimetype gio strace dbus-daemon Xvfb xdotool xprop import python3
cmake="$1"
build="$2"
version="$3"
source "$(dirname "$0")/support.sh"

stage="$work/stage"
if ! DESTDIR="$stage" "$cmake" --install "$build" --prefix /usr >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  echo "FAIL: cmake --install (build every target first)"
  exit 1
fi
prefix="$stage/usr"
appId=com.brambleoakworks.wrenloft

# The tree: the program, the desktop's files and the resource folder, and nothing beside them.
sizes="16 24 32 48 64 128 256 512"
expected="bin/wrenloft
share/applications/$appId.desktop
share/icons/hicolor/scalable/apps/$appId.svg
share/metainfo/$appId.metainfo.xml
share/mime/packages/$appId.xml"
for side in $sizes; do expected+=$'\n'"share/icons/hicolor/${side}x${side}/apps/$appId.png"; done
installed=$(cd "$prefix" && find . -type f ! -path './share/wrenloft/*' | sed 's|^\./||' | sort)
check "the prefix holds the program, the desktop's files and the resource folder, and nothing else" \
  [ "$installed" = "$(sort <<<"$expected")" ]
[ "$installed" = "$(sort <<<"$expected")" ] || diff <(sort <<<"$expected") <(echo "$installed")
check "bin/wrenloft is a program" [ -x "$prefix/bin/wrenloft" ]
check "share/wrenloft is the resource folder the build folder's program reads" \
  diff -r "$build/resources" "$prefix/share/wrenloft"
for resource in WrenloftHelp.md WhatsNew.md OpenSourceNotices.md Fonts/OpenDyslexic-Regular.otf \
    Fonts/OpenDyslexic-Bold.otf Fonts/OpenDyslexic-Italic.otf Fonts/OpenDyslexic-Bold-Italic.otf \
    Wrenloft-blocking-seed.json Wrenloft-blocking-uBOLite.zip Wrenloft-blocking-feed.txt Icons/magnifyingglass.svg; do
  check "share/wrenloft/$resource" [ -s "$prefix/share/wrenloft/$resource" ]
done
for side in $sizes; do
  png="$prefix/share/icons/hicolor/${side}x${side}/apps/$appId.png"
  got=$(python3 -c 'import struct, sys; d = open(sys.argv[1], "rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]) if d[:8] == b"\x89PNG\r\n\x1a\n" else "no PNG")' "$png" 2>&1)
  check "the ${side}x${side} icon is a PNG of that size ($got)" [ "$got" = "${side}x${side}" ]
done

# The desktop's files pass their validators and agree with the program.
desktop="$prefix/share/applications/$appId.desktop"
metainfo="$prefix/share/metainfo/$appId.metainfo.xml"
desktop-file-validate "$desktop" >"$work/validate.log" 2>&1
check "desktop-file-validate passes the launcher entry" [ $? -eq 0 ]
grep -v ': hint: ' "$work/validate.log"
appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" 2>&1
check "appstreamcli validate --no-net passes the metainfo" [ $? -eq 0 ]
grep -q '^✔' "$work/appstream.log" || cat "$work/appstream.log"
# The whole tree: the metainfo's launchable entry is installed beside it.
appstreamcli validate-tree --no-net "$stage" >"$work/appstream-tree.log" 2>&1
check "appstreamcli validate-tree --no-net passes the staged tree" [ $? -eq 0 ]
grep -q '^✔' "$work/appstream-tree.log" || cat "$work/appstream-tree.log"
check "the launcher runs wrenloft with the files" grep -qx 'Exec=wrenloft %F' "$desktop"
check "the launcher takes Markdown, plain text and projects" \
  grep -qx 'MimeType=text/markdown;text/plain;application/x-wrenloft-project;' "$desktop"
check "the launcher's icon is the installed one" grep -qx "Icon=$appId" "$desktop"
newest=$(python3 -c 'import sys, xml.etree.ElementTree as t; print(t.parse(sys.argv[1]).find("releases/release").get("version"))' "$metainfo")
check "the metainfo's newest release is the program's version ($newest)" [ "$newest" = "$version" ]

# The desktop's MIME database, built from the staged tree alone.
XDG_DATA_DIRS="$prefix/share" update-mime-database "$prefix/share/mime"
update-desktop-database "$prefix/share/applications"
mkdir -p "$work/docs" "$work/home"
python3 - "$work/docs" <<'PROJECTS'
import json, sys, uuid
for name, title in (("draft.wrenloft", "Draft"), ("older.fernwick", "Older")):
    project = {"document": {"body": "# %s\n\nThe first lines of the %s.\n" % (title, title.lower()),
                            "createdAt": "2026-01-05T09:30:00Z", "id": str(uuid.uuid4()).upper(),
                            "notes": "", "title": title, "updatedAt": "2026-01-05T09:30:00Z"},
               "schemaVersion": 1}
    with open("%s/%s" % (sys.argv[1], name), "w") as out:
        json.dump(project, out)
PROJECTS
printf '# Chapter\n\nWords of the chapter.\n' >"$work/docs/chapter.md"
staged() {
  env -i PATH="$prefix/bin:$PATH" HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_CONFIG_HOME="$work/home/config" \
    XDG_DATA_DIRS="$prefix/share" "$@"
}
for desktop_name in GNOME X-Generic; do
  for file in draft.wrenloft older.fernwick; do
    type=$(staged XDG_CURRENT_DESKTOP=$desktop_name xdg-mime query filetype "$work/docs/$file")
    check "$desktop_name: xdg-mime calls $file $type" [ "$type" = application/x-wrenloft-project ]
  done
done
handler=$(staged xdg-mime query default application/x-wrenloft-project)
check "Wrenloft's entry opens projects ($handler)" [ "$handler" = "$appId.desktop" ]
parent=$(staged gio mime application/x-wrenloft-project 2>/dev/null | head -1)
check "GIO lists Wrenloft for projects ($parent)" grep -q "$appId.desktop" <<<"$parent"

# The staged program, as the desktop starts it.
mkdir -p "$work/bin"
ln -s "$prefix/bin/wrenloft" "$work/bin/wrenloft"
wmclass=$(sed -n 's/^StartupWMClass=//p' "$desktop")

# A session bus of its own, as a desktop session has (without one, Qt's D-Bus would start one that
# outlives the program).
sessionBus() {
  dbus-daemon --session --nofork --print-address=3 3>"$work/bus" &
  atExit "kill $!"
  waitUntil 10 test -s "$work/bus" || { echo "FAIL: the session bus did not start"; exit 1; }
  DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus")
  export DBUS_SESSION_BUS_ADDRESS
}
# Ends the program that shows the window, by SIGTERM, and waits up to 20 s for it to go (the
# desktop started it, so it is no child of this script).
stop() {
  local pid
  pid=$(xdotool getwindowpid "$1" 2>/dev/null) || return
  kill -TERM "$pid"
  for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || return; sleep 0.2; done
}
# Whether the traced program opened the file.
opened() { grep -qE "openat\(.*\"$1\", [^)]*\) = [0-9]+\$" "$work/trace"; }

virtualDisplay 1400x900x24
sessionBus
export QT_FONT_DPI=96 PATH="$prefix/bin:$PATH" XDG_DATA_DIRS="$prefix/share:/usr/share"
unset WRENLOFT_RESOURCES_DIR WRENLOFT_UNIT_TEST QT_QPA_PLATFORM XDG_CURRENT_DESKTOP
startWindowManager

# Started through a link elsewhere, as from ~/bin: the resources are found beside the program.
# Each start has a home of its own, so that no session of an earlier one is restored.
sealHome linked
export HOME="$home"
strace -f -qq -e trace=openat -e signal=none -o "$work/trace" "$work/bin/wrenloft" "$work/docs/chapter.md" \
  >"$work/app.log" 2>&1 &
traced=$!
awaitTitledWindow chapter
main=$id
check "the installed program opens a document" [ -n "$main" ]
if [ -n "$main" ]; then
  activateWindow "$main"
  awaitDrawn "$main"
  xdotool key alt+h
  # The Help menu: a second window of the program.
  menuShown() { [ "$(xdotool search --onlyvisible --pid "$(xdotool getwindowpid "$main")" 2>/dev/null | wc -l)" -gt 1 ]; }
  waitUntil 10 menuShown
  xdotool key w
  awaitTitledWindow 'Wrenloft Help'
  check "Help > Wrenloft Help opens the help window" [ -n "$id" ]
  shot installed-help
  stop "$main"
fi
# strace ends with the last process it follows; the program starts none that outlive it.
for _ in $(seq 1 50); do kill -0 $traced 2>/dev/null || break; sleep 0.2; done
kill -0 $traced 2>/dev/null && { echo "FAIL: a process started by the program outlives it"; failed=1; kill -KILL $traced; }
wait $traced 2>/dev/null
check "the installed program ends cleanly on SIGTERM" [ $? -eq 0 ]
check "the help is read from the staged prefix" opened "$prefix/share/wrenloft/WrenloftHelp.md"
check "the bundled fonts are read from the staged prefix" opened "$prefix/share/wrenloft/Fonts/OpenDyslexic-Regular.otf"
check "nothing is read from the build folder" [ -z "$(grep -F "$build/resources" "$work/trace")" ]

# A project opened from the desktop: gio finds the staged entry and starts the staged program.
sealHome opened
export HOME="$home"
gio open "$work/docs/draft.wrenloft"
check "gio open draft.wrenloft" [ $? -eq 0 ]
awaitTitledWindow draft
main=$id
check "gio open starts Wrenloft on the project" [ -n "$main" ]
if [ -n "$main" ]; then
  pid=$(xdotool getwindowpid "$main")
  check "the program gio started is the staged one" [ "$(readlink /proc/$pid/exe)" = "$prefix/bin/wrenloft" ]
  class=$(xprop -id "$main" WM_CLASS 2>/dev/null)
  check "the window's class is the launcher's StartupWMClass ($class)" [ "${class##*, }" = "\"$wmclass\"" ]
  sleep 2
  shot gio-open-project
  # An older project through the generic opener: a second launch that hands it to the first.
  XDG_CURRENT_DESKTOP=X-Generic xdg-open "$work/docs/older.fernwick"
  check "xdg-open older.fernwick" [ $? -eq 0 ]
  awaitTitledWindow older
  check "xdg-open hands the older project to the running Wrenloft" [ -n "$id" ]
  sleep 1
  shot xdg-open-older-project
  stop "$main"
fi
[ $failed -eq 0 ] || { echo "--- the application log:"; tail -n 20 "$work/app.log"; }
[ $failed -eq 0 ] && echo "PASS: installed tree, desktop files, MIME type and the installed program; screenshots in $shots"
exit $failed
