# Sourced by the scripts that drive the Windows windows under wine on a virtual X server
# (scripts/test-windows-walk, scripts/screenshots-windows). Sets root to the clone.
#
#   enter_x_server TARGET... -- "$@"   builds the three windows for Windows and the Linux
#                                      TARGETs (release preset), then runs the calling script
#                                      again under xvfb-run; returns inside it
#   start_wine PREFIX                  a wine server for the run, ended with the script
#   start WORK PROGRAM ARGUMENT...     a Windows program in folder WORK, in the background
#   stop                               ends it
#   window TITLE-PATTERN               the id of the visible window whose title matches
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

enter_x_server() {
  local targets=()
  while [ "$1" != -- ]; do
    targets+=("$1")
    shift
  done
  shift
  if [ "${1:-}" = --inside-x ]; then
    return 0
  fi
  local qt
  qt=$("$root/scripts/qt-windows")
  (cd "$root" && cmake --preset windows -DCMAKE_PREFIX_PATH="$qt" >/dev/null)
  (cd "$root" && cmake --build --preset windows -j2 --target ambrel sorvane adataview)
  (cd "$root" && cmake --preset release >/dev/null)
  (cd "$root" && cmake --build --preset release -j2 --target "${targets[@]}")
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" --inside-x
}

program=
start_wine() {
  export WINEPREFIX=$1 WINEDEBUG=-all
  mkdir -p "$WINEPREFIX"
  trap 'stop; wineserver -k 2>/dev/null || true' EXIT
  wineserver -p
  wine cmd /c exit >/dev/null 2>&1
}

start() {
  local work=$1 exe=$2
  shift 2
  (cd "$work" && exec wine "$root/build/windows/bin/$exe" "$@") >"$work/$exe.log" 2>&1 &
  program=$!
}

stop() {
  [ -n "$program" ] || return 0
  kill "$program" 2>/dev/null || true
  wait "$program" 2>/dev/null || true
  program=
}

window() {
  timeout 60 xdotool search --sync --onlyvisible --name "$1" | head -n 1
}
