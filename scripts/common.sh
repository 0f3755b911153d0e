# Shared by scripts/run and scripts/test.
repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)

configure_and_build() {
  local build_dir=$1; shift
  cmake -S "$repo_root" -B "$build_dir" -G Ninja "$@"
  cmake --build "$build_dir" --parallel "$jobs"
}
