# Sourced by a scenario that runs under virtual_display.sh, with `work` (the scenario's own
# folder) and `app` (the executable) set: a sealed home, openbox when it is installed, and the
# launch, wait and failure steps every scenario takes.

# A home of its own below $work (its data, config, cache and runtime folders), for the
# application and for a second launch alike.
sealHome() {
  local home="$work/$1"
  mkdir -p "$home"/{data,config,cache,runtime}
  chmod 700 "$home/runtime"
  export XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache"
  export XDG_RUNTIME_DIR="$home/runtime" QT_FONT_DPI=96
  unset WRENLOFT_UNIT_TEST QT_QPA_PLATFORM
}

# Starts openbox (`windowManager`: its process) and waits until it manages the screen (it names
# itself on the root window).
startWindowManager() {
  if ! command -v openbox >/dev/null; then
    echo "openbox is not installed: the scenario runs without a window manager"
    return 1
  fi
  openbox >/dev/null 2>&1 &
  windowManager=$!
  for _ in $(seq 1 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.1
  done
  return 0
}

fail() {
  echo "FAIL: $1"
  echo "--- the end of the application log:"
  tail -n 30 "$work/app.log"
  exit 1
}

# Launches the application with the arguments given and waits for its window: `pid` and `id`.
launch() {
  id=
  "$app" "$@" >>"$work/app.log" 2>&1 &
  pid=$!
  for _ in $(seq 1 150); do
    id=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1)
    [ -n "$id" ] && return 0
    kill -0 "$pid" 2>/dev/null || fail "the application ended at launch (${*:-without a file})"
    sleep 0.2
  done
  fail "no window (launched ${*:-without a file})"
}

alive() { kill -0 "$pid" 2>/dev/null || fail "the application crashed: $1"; }

# Clicks a point given from a window's corner ("topLeft" or "bottomRight"): xwininfo's position,
# since xdotool counts the window manager's frame into it.
clickInWindow() {
  local at
  at=$(xwininfo -id "$1" | awk -v corner="$2" -v dx="$3" -v dy="$4" '
    /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF } /Width:/ { w = $NF } /Height:/ { h = $NF }
    END { if (corner == "bottomRight") print x + w - dx, y + h - dy; else print x + dx, y + dy }')
  xdotool mousemove $at click 1
}
