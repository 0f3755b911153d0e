# Shared by scripts/run and scripts/test.
repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=${WRENLOFT_JOBS:-$(nproc 2>/dev/null || echo 2)}

# configure_and_build <build dir> [<target>] -- <cmake options>...
# Without a target every target is built.
configure_and_build() {
  local build_dir=$1; shift
  local target_args=()
  if [ $# -gt 0 ] && [ "$1" != "--" ]; then target_args=(--target "$1"); shift; fi
  [ "${1:-}" = "--" ] && shift
  cmake -S "$repo_root" -B "$build_dir" -G Ninja "$@"
  cmake --build "$build_dir" --parallel "$jobs" "${target_args[@]}"
}
