# What the browser's acceptance scripts share; sourced.

# Starts the loopback page server of the blocking tests, which writes its port first and then one
# line per request, into $requests_log below the folder given. Sets $port and $requests_log; when
# the script exits, the server stops and the folder goes.
start_page_server() {
  local work="$1"
  requests_log="$work/requests.log"
  mkfifo "$work/server.in"
  python3 "$(dirname "${BASH_SOURCE[0]}")/../web/blocking/qt/blocking_page_server.py" <"$work/server.in" \
    >"$requests_log" &
  local server=$!
  exec 7>"$work/server.in"
  trap "exec 7>&-; kill $server 2>/dev/null; wait $server 2>/dev/null; rm -rf '$work'" EXIT
  for _ in $(seq 1 100); do [ -s "$requests_log" ] && break; sleep 0.1; done
  port=$(head -n 1 "$requests_log" | python3 -c 'import json,sys; print(json.load(sys.stdin)["port"])')
  [ -n "$port" ] || { echo "FAIL: the page server did not start"; exit 1; }
}

# How often the page server in $requests_log was asked for the host given.
requests() {
  python3 - "$requests_log" "$1" <<'COUNT'
import json, sys
hosts = [json.loads(line).get("host") for line in open(sys.argv[1]) if line.strip()][1:]
print(hosts.count(sys.argv[2]))
COUNT
}

# Writes a defaults file whose filters block ads.localhost and never look for updates, with the
# settings of the JSON object given besides: browser_defaults <file> [<object>].
browser_defaults() {
  python3 - "$1" "${2:-"{}"}" <<'PY'
import base64, json, sys
blocking = {"automaticUpdates": False, "blockedDomains": ["ads.localhost"], "isEnabled": True, "siteExceptions": []}
encoded = base64.b64encode(json.dumps(blocking, separators=(",", ":")).encode()).decode()
json.dump({"web.blocking.configuration.v1": {"$bytes": encoded}, **json.loads(sys.argv[2])}, open(sys.argv[1], "w"))
PY
}

# Waits up to a minute for the first visible window of the process given and sets $id to it; false
# when none shows.
await_window() {
  id=
  for _ in $(seq 1 300); do
    id=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -1)
    [ -n "$id" ] && return 0
    sleep 0.2
  done
  return 1
}
