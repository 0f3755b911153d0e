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
set -u
cmake="$1"
build="$2"
version="$3"
shots="$4"
for tool in desktop-file-validate appstreamcli update-mime-database update-desktop-database xdg-mime mimetype gio \
    strace dbus-run-session Xvfb xdotool xprop import python3; do
  command -v "$tool" >/dev/null || { echo "$tool is needed (scripts/setup installs it)"; exit 1; }
done
mkdir -p "$shots"
here="$(cd "$(dirname "$0")" && pwd)"
work=$(mktemp -d /tmp/wrenloft-install-XXXXXX)
trap 'rm -rf "$work"' EXIT
source "$here/support.sh"

stage="$work/stage"
if ! DESTDIR="$stage" "$cmake" --install "$build" --prefix /usr >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  echo "FAIL: cmake --install (build every target first)"
  exit 1
fi
prefix="$stage/usr"
id=com.brambleoakworks.wrenloft

# The tree: the program, the desktop's files and the resource folder, and nothing beside them.
sizes="16 24 32 48 64 128 256 512"
expected="bin/wrenloft
share/applications/$id.desktop
share/icons/hicolor/scalable/apps/$id.svg
share/metainfo/$id.metainfo.xml
share/mime/packages/$id.xml"
for side in $sizes; do expected+=$'\n'"share/icons/hicolor/${side}x${side}/apps/$id.png"; done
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
  png="$prefix/share/icons/hicolor/${side}x${side}/apps/$id.png"
  got=$(python3 -c 'import struct, sys; d = open(sys.argv[1], "rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]) if d[:8] == b"\x89PNG\r\n\x1a\n" else "no PNG")' "$png" 2>&1)
  check "the ${side}x${side} icon is a PNG of that size ($got)" [ "$got" = "${side}x${side}" ]
done

# The desktop's files pass their validators and agree with the program.
desktop="$prefix/share/applications/$id.desktop"
metainfo="$prefix/share/metainfo/$id.metainfo.xml"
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
check "the launcher's icon is the installed one" grep -qx "Icon=$id" "$desktop"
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
check "Wrenloft's entry opens projects ($handler)" [ "$handler" = "$id.desktop" ]
parent=$(staged gio mime application/x-wrenloft-project 2>/dev/null | head -1)
check "GIO lists Wrenloft for projects ($parent)" grep -q "$id.desktop" <<<"$parent"

# The staged program, as the desktop starts it.
mkdir -p "$work/bin"
ln -s "$prefix/bin/wrenloft" "$work/bin/wrenloft"
wmclass=$(sed -n 's/^StartupWMClass=//p' "$desktop")
cat >"$work/scenario.sh" <<SCENARIO
#!/bin/bash
set -u
export QT_FONT_DPI=96 PATH="$prefix/bin:\$PATH" XDG_DATA_DIRS="$prefix/share:/usr/share"
unset WRENLOFT_RESOURCES_DIR WRENLOFT_UNIT_TEST QT_QPA_PLATFORM XDG_CURRENT_DESKTOP
work="$work"
source "$here/support.sh"
# Ends the program that shows the window, by SIGTERM, and waits up to 20 s for it to go.
stop() {
  local pid
  pid=\$(xdotool getwindowpid "\$1" 2>/dev/null) || return
  kill -TERM "\$pid"
  for _ in \$(seq 1 100); do kill -0 "\$pid" 2>/dev/null || return; sleep 0.2; done
}
# Whether the traced program opened the file.
opened() { grep -qE "openat\\(.*\"\$1\", [^)]*\\) = [0-9]+\\\$" "$work/trace"; }
openbox >/dev/null 2>&1 &
wm=\$!
sleep 1

# Started through a link elsewhere, as from ~/bin: the resources are found beside the program.
fresh linked
strace -f -qq -e trace=openat -e signal=none -o "$work/trace" "$work/bin/wrenloft" "$work/docs/chapter.md" \
  >"$work/app.log" 2>&1 &
traced=\$!
main=\$(window '^chapter\$')
check "the installed program opens a document" [ -n "\$main" ]
if [ -n "\$main" ]; then
  xdotool windowactivate --sync "\$main" 2>/dev/null || xdotool windowfocus --sync "\$main" 2>/dev/null
  sleep 2
  xdotool key alt+h
  sleep 0.5
  xdotool key w
  help=\$(window '^Wrenloft Help\$')
  check "Help > Wrenloft Help opens the help window" [ -n "\$help" ]
  sleep 1
  import -window root "$shots/installed-help.png"
  stop "\$main"
fi
# strace ends with the last process it follows; the program starts none that outlive it.
for _ in \$(seq 1 50); do kill -0 \$traced 2>/dev/null || break; sleep 0.2; done
kill -0 \$traced 2>/dev/null && { echo "FAIL: a process started by the program outlives it"; failed=1; kill -KILL \$traced; }
wait \$traced 2>/dev/null
check "the installed program ends cleanly on SIGTERM" [ \$? -eq 0 ]
check "the help is read from the staged prefix" opened "$prefix/share/wrenloft/WrenloftHelp.md"
check "the bundled fonts are read from the staged prefix" opened "$prefix/share/wrenloft/Fonts/OpenDyslexic-Regular.otf"
check "nothing is read from the build folder" [ -z "\$(grep -F "$build/resources" "$work/trace")" ]

# A project opened from the desktop: gio finds the staged entry and starts the staged program.
fresh opened
gio open "$work/docs/draft.wrenloft"
check "gio open draft.wrenloft" [ \$? -eq 0 ]
main=\$(window '^draft\$')
check "gio open starts Wrenloft on the project" [ -n "\$main" ]
if [ -n "\$main" ]; then
  pid=\$(xdotool getwindowpid "\$main")
  check "the program gio started is the staged one" [ "\$(readlink /proc/\$pid/exe)" = "$prefix/bin/wrenloft" ]
  class=\$(xprop -id "\$main" WM_CLASS 2>/dev/null)
  check "the window's class is the launcher's StartupWMClass (\$class)" [ "\${class##*, }" = '"$wmclass"' ]
  sleep 3
  import -window root "$shots/gio-open-project.png"
  # An older project through the generic opener: a second launch that hands it to the first.
  XDG_CURRENT_DESKTOP=X-Generic xdg-open "$work/docs/older.fernwick"
  check "xdg-open older.fernwick" [ \$? -eq 0 ]
  older=\$(window '^older\$')
  check "xdg-open hands the older project to the running Wrenloft" [ -n "\$older" ]
  sleep 2
  import -window root "$shots/xdg-open-older-project.png"
  stop "\$main"
fi
kill \$wm 2>/dev/null
[ \$failed -eq 0 ] || { echo "--- the application log:"; tail -n 20 "$work/app.log"; }
exit \$failed
SCENARIO
chmod +x "$work/scenario.sh"
# A session bus of its own, as a desktop session has (without one, Qt's D-Bus would start one that
# outlives the program).
"$here/../app/virtual_display.sh" 1400x900x24 dbus-run-session -- "$work/scenario.sh" || failed=1
[ $failed -eq 0 ] && echo "PASS: installed tree, desktop files, MIME type and the installed program; screenshots in $shots"
exit $failed
