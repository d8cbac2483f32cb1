# Sourced by the scripts that drive the Windows windows under wine on a virtual X server
# (scripts/test-windows-walk, scripts/screenshots-windows, scripts/test-windows-installer),
# with scripts/windows-build.bash, which sets root to the clone.
#
#   enter_x_server TARGET... -- "$@"   builds the three windows for Windows and the Linux
#                                      TARGETs (release preset), then runs the calling script
#                                      again under xvfb-run; returns inside it
#   start_wine PREFIX                  a wine server for the run, ended with the script
#   start WORK PROGRAM ARGUMENT...     a Windows program in folder WORK, in the background
#   stop                               ends it
#   window TITLE-PATTERN               the id of the visible window whose title matches
#   focused_window TITLE-PATTERN       the same, given the keyboard focus
# shellcheck source=scripts/windows-build.bash
. "$(dirname "${BASH_SOURCE[0]}")/windows-build.bash"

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
  configure_windows
  build_windows ambrel sorvane adataview
  build_release "${targets[@]}"
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" --inside-x
}

program=
start_wine() {
  export WINEPREFIX=$1 WINEDEBUG=-all
  mkdir -p "$WINEPREFIX"
  trap 'stop; wineserver -k 2>/dev/null || true' EXIT
  wineserver -p
  wine cmd /c exit >/dev/null 2>&1
  # Debian's wine leaves most of its own fonts (fonts-wine) out of the fonts it loads: without
  # them MS Sans Serif and Tahoma are stand-ins of other metrics, and the caption buttons'
  # Marlett glyphs show as letters. Fonts in the prefix's Fonts folder are loaded.
  ln -sf /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
  # Smoothed text, as Windows draws it by default (ClearType).
  local desktop='HKCU\Control Panel\Desktop'
  wine reg add "$desktop" /v FontSmoothing /d 2 /f >/dev/null 2>&1
  wine reg add "$desktop" /v FontSmoothingType /t REG_DWORD /d 2 /f >/dev/null 2>&1
  wine reg add "$desktop" /v FontSmoothingOrientation /t REG_DWORD /d 1 /f >/dev/null 2>&1
  # The light visual style that wine ships, switched on as a Windows desktop has its themes on,
  # so that Qt draws the windows in the Windows style rather than the classic one.
  local themes='HKCU\Software\Microsoft\Windows\CurrentVersion\ThemeManager'
  wine reg add "$themes" /v DllName /d 'C:\windows\resources\themes\light\light.msstyles' /f >/dev/null 2>&1
  wine reg add "$themes" /v ColorName /d NormalColor /f >/dev/null 2>&1
  wine reg add "$themes" /v SizeName /d NormalSize /f >/dev/null 2>&1
  wine reg add "$themes" /v ThemeActive /d 1 /f >/dev/null 2>&1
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

# xdotool's search dies of an X error when a window it has listed is gone before it asks for its
# attributes, as wine's short-lived windows of a program's start often are: so it is asked again.
window() {
  local id=
  for ((tries = 0; tries < 600; tries++)); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) || true
    [ -z "$id" ] || break
    sleep 0.1
  done
  echo "$id"
}

focused_window() {
  local id
  id=$(window "$1")
  xdotool windowfocus --sync "$id" || return 1
  echo "$id"
}
