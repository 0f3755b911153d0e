# A screen reader's session for a real-application script, sourced after app_session.sh: Orca
# itself, listening as it does on a desktop, its words read back from its debug log.
#
#   orcaSession                 # lock, D-Bus session, home, X server, AT-SPI bus, openbox
#   startOrca                   # $orcaLog, $orcaPid; waits until Orca has spoken
#   m=$(mark); xdotool key Down
#   heard "$m" "^First line" 30 || failWithSpeech "$m" "Down did not speak the line"
#
# Only one Orca runs per user: orcaSession runs the whole script again under a lock (and inside a
# D-Bus session of its own), so call it first, with the script's arguments: orcaSession "$@".

# Runs the script again under the lock and in a private D-Bus session, then sets up the rest
# once inside: orcaSession <script arguments>...
orcaSession() {
  needs dbus-run-session flock script
  local lock="${TMPDIR:-/tmp}/wrenloft-orca-$(id -u).lock"
  if [ -z "${WRENLOFT_ORCA_LOCKED:-}" ]; then
    # Another run (a second build folder) waits for the first to end. -o: the lock is the flock
    # process's alone, so a daemon started below (speech-dispatcher) cannot keep it.
    exec flock -o -w 1200 "$lock" env WRENLOFT_ORCA_LOCKED=1 "$BASH" "$0" "$@"
  fi
  [ -n "${WRENLOFT_PRIVATE_SESSION_BUS:-}" ] ||
    exec dbus-run-session -- env WRENLOFT_PRIVATE_SESSION_BUS=1 "$BASH" "$0" "$@"
  # A stopped run ends as a finished one does, its Orca, speech server and X server gone with it.
  trap 'exit 143' TERM INT
}

# After appSession: a fresh home for Orca, speech-dispatcher and ALSA, the X server, the AT-SPI
# bus and openbox, and the variables Debian's session scripts set for assistive technology.
screenReaderDesktop() {
  needs Xvfb openbox orca speech-dispatcher espeak-ng
  local launcher=/usr/libexec/at-spi-bus-launcher
  [ -x "$launcher" ] || { echo "at-spi-bus-launcher is needed (scripts/setup installs at-spi2-core)"; exit 1; }
  [ -x /usr/lib/speech-dispatcher-modules/sd_espeak-ng ] ||
    { echo "speech-dispatcher's espeak-ng module is needed (scripts/setup installs speech-dispatcher-espeak-ng)"; exit 1; }
  sealHome
  export HOME="$home"
  mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher" "$home/speechd-logs"
  # Without a sound server speech-dispatcher's default output (pulse) stalls after two messages:
  # ALSA's null device takes the sound instead.
  cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<EOF
AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
LanguageDefaultModule "en" "espeak-ng"
DefaultLanguage "en"
LogDir "$home/speechd-logs"
EOF
  printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$home/.asoundrc"
  virtualDisplay 1200x800x24
  "$launcher" --launch-immediately >"$work/bus.log" 2>&1 &
  atExit "kill $!"
  startWindowManager
  export GTK_MODULES=gail:atk-bridge QT_ACCESSIBILITY=1
  # The speech server Orca starts runs on by itself: it goes at exit.
  atExit 'kill "$(cat "$XDG_RUNTIME_DIR/speech-dispatcher/pid/speech-dispatcher.pid" 2>/dev/null)"'
}

# Starts Orca and waits until it has spoken ("Screen reader on."): $orcaLog, $orcaPid.
startOrca() {
  orcaLog="$work/orca.log"
  : >"$orcaLog"
  # Orca writes its debug file through a buffer unless the file is a terminal: under `script` it
  # writes to the terminal script gives it, a line at a time, and script copies each line to the
  # log at once. What Orca said is then in the log as soon as it said it.
  script -q -f -c "orca --replace --debug-file=/dev/tty" "$orcaLog" </dev/null >"$work/orca.out" 2>&1 &
  orcaPid=$!
  # Orca may take its time over a TERM, or stall on it: a KILL follows when it is not gone soon.
  atExit "stopOrca"
  [ -n "${shots:-}" ] && atExit 'cp "$orcaLog" "$shots/screen-reader-orca.log"'
  heard 1 "." 120 || failWithSpeech 1 "Orca said nothing within two minutes of starting"
  settled
}

# Starts Orca as a writer runs it, without a debug log (a debug log makes Orca describe every
# object of every event in full, which asks the application several times as much), and waits
# until it listens: its text events are registered on the accessibility bus. Sets $orcaPid.
startQuietOrca() {
  local bus
  bus=$(accessibilityBus) || fail "no accessibility bus on the display within a minute"
  orca --replace >"$work/orca.out" 2>&1 &
  orcaPid=$!
  atExit "stopOrca"
  orcaListens() {
    dbus-send --bus="$bus" --print-reply --dest=org.a11y.atspi.Registry /org/a11y/atspi/registry \
      org.a11y.atspi.Registry.GetRegisteredEvents 2>/dev/null | grep -q "TextCaretMoved"
  }
  waitUntil 120 orcaListens || fail "Orca did not listen within two minutes"
}

# The accessibility bus's address, from the root window, where its launcher puts it once the bus
# runs (a while after the launcher starts, on a loaded machine): waits up to a minute.
accessibilityBus() {
  local address
  for _ in $(seq 1 300); do
    address=$(xprop -root AT_SPI_BUS 2>/dev/null | sed -n 's/^AT_SPI_BUS(STRING) = "\(.*\)"$/\1/p')
    [ -n "$address" ] && { echo "$address"; return 0; }
    sleep 0.2
  done
  return 1
}

# Tells the session that assistive technology is off again, as before Orca started (Orca turns
# it on and leaves it on): an application launched next runs without its accessibility bridge.
accessibilityOff() {
  dbus-send --session --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
    string:org.a11y.Status string:IsEnabled variant:boolean:false
}

stopOrca() {
  [ -n "${orcaPid:-}" ] || return 0
  kill "$orcaPid" 2>/dev/null
  for _ in $(seq 1 50); do kill -0 "$orcaPid" 2>/dev/null || break; sleep 0.1; done
  kill -9 "$orcaPid" 2>/dev/null
  wait "$orcaPid" 2>/dev/null
  orcaPid=
}

# What Orca has said, one utterance a line, from line <n> of its log on: spoken <n>.
spoken() {
  # A line reads: <time> - SPEECH OUTPUT: '<words>'{'established': False}
  tail -n +"$1" "$orcaLog" | tr -d '\r' | sed -n "s/^.* - SPEECH OUTPUT: '\\(.*\\)' *{.*\$/\\1/p"
}

# The log's length now, the mark the next step's words are read from.
mark() { wc -l <"$orcaLog"; }

# Waits until Orca has said, since mark <m>, a line matching the extended expression given:
# heard <m> <expression> [<seconds>, 60 unless given].
heard() {
  local tries=$(( ${3:-60} * 5 ))
  for _ in $(seq 1 "$tries"); do
    spoken "$1" | grep -Eq -- "$2" && return 0
    kill -0 "$orcaPid" 2>/dev/null || fail "Orca ended (its output: $(tail -n 3 "$work/orca.out"))"
    sleep 0.2
  done
  return 1
}

# Waits until Orca is done with what came before: its log has not grown for a second (it writes
# as it handles each event), within a generous bound.
settled() {
  local before now
  before=$(mark)
  for _ in $(seq 1 150); do
    sleep 1
    now=$(mark)
    [ "$now" = "$before" ] && return 0
    before=$now
  done
  return 0
}

# Holds keys down in the order given, and lets them go last first: hold <key>..., letGo <key>...
# (xdotool's own "ctrl+Right" lets go of Ctrl before Right.)
hold() {
  local k
  for k in "$@"; do xdotool keydown "$k"; done
}
letGo() {
  local i keys=("$@")
  for (( i=${#keys[@]}-1; i>=0; i-- )); do xdotool keyup "${keys[$i]}"; done
}
# Presses a key with modifiers held, as fingers do, and lets go once Orca is done with it:
# press [<modifier>...] <key>.
press() {
  hold "$@"
  settled
  letGo "$@"
}

# Prints Orca's words since mark <m> under a heading: report <m> <heading>.
report() {
  echo "--- $2:"
  spoken "$1" | sed 's/^/    /'
}

# Says what Orca said since mark <m> and the end of its log, then fails: failWithSpeech <m> <why>.
failWithSpeech() {
  report "$1" "Orca said"
  echo "--- the end of Orca's log:"
  tail -n 40 "$orcaLog" | tr -d '\r'
  fail "$2"
}
