# shellcheck shell=bash
# Sourced by the scripts in bench/apps once they run under their virtual display.
# open_display_work <name>: makes a work folder /tmp/<name>-XXXXXX in $work, starts openbox with a
# rule that maximizes and focuses every window and waits until it manages the screen; on exit the
# window manager ends and the folder goes.
open_display_work() {
  work=$(mktemp -d "/tmp/$1-XXXXXX")
  wm=
  trap 'close_display_work' EXIT
  if ! command -v openbox >/dev/null; then
    echo "openbox is not installed: windows keep the size they pick"
    return
  fi
  cat > "$work/openbox.xml" <<'RC'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>
  <applications>
    <application class="*" type="normal"><maximized>yes</maximized><focus>yes</focus></application>
  </applications>
</openbox_config>
RC
  openbox --config-file "$work/openbox.xml" >/dev/null 2>&1 &
  wm=$!
  for _ in $(seq 1 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
}

close_display_work() {
  [ -n "$wm" ] && { kill "$wm" 2>/dev/null; wait "$wm" 2>/dev/null; }
  rm -rf "$work"
}
