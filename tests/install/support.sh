# What the install tests share.

failed=0
# check <what> <command>...: runs the command and reports ok or FAIL; a failure fails the test.
check() {
  local what=$1
  shift
  if "$@"; then echo "ok: $what"; else echo "FAIL: $what"; failed=1; fi
}
