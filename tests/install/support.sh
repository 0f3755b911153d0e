# What the install tests share. Source it with $work set to the test's own temporary folder.

failed=0
# check <what> <command>...: runs the command and reports ok or FAIL; a failure fails the test.
check() {
  local what=$1
  shift
  if "$@"; then echo "ok: $what"; else echo "FAIL: $what"; failed=1; fi
}

# fresh <name>: a writer's folders of their own under $work, so that no session of an earlier
# run is restored over a document.
fresh() {
  mkdir -p "$work/$1"/{data,config,cache,runtime}
  chmod 700 "$work/$1/runtime"
  export XDG_DATA_HOME="$work/$1/data" XDG_CONFIG_HOME="$work/$1/config" XDG_CACHE_HOME="$work/$1/cache"
  export XDG_RUNTIME_DIR="$work/$1/runtime" HOME="$work/$1"
}

# window <pattern>: the id of the newest visible window whose name matches, waiting up to 20 s.
window() {
  local found
  for _ in $(seq 1 100); do
    found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -1)
    [ -n "$found" ] && { echo "$found"; return 0; }
    sleep 0.2
  done
  return 1
}
