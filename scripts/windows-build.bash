# Sourced by the scripts that build the Windows programs (scripts/test-windows,
# scripts/package-windows and, through scripts/wine-windows.bash, those that drive them on a
# virtual X server): the windows preset with the Qt of scripts/qt-windows and the HDF5 of
# scripts/hdf5-windows, and the release preset of the Linux programs they are compared with.
# Sets root to the clone.
#
#   configure_windows [CMAKE_OPTION...]   builds the toolkits when the cache lacks them, then
#                                         configures the windows preset
#   build_windows [TARGET...]             builds the TARGETs of the windows preset (all of it
#                                         without one)
#   build_release TARGET...               configures the release preset and builds the TARGETs
#
# The compilers run one a core, or as many as CMAKE_BUILD_PARALLEL_LEVEL (cmake's own) says.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

configure_windows() {
  local qt hdf5
  qt=$("$root/scripts/qt-windows")
  hdf5=$("$root/scripts/hdf5-windows")
  (cd "$root" && cmake --preset windows "$@" -DCMAKE_PREFIX_PATH="$qt" -DHDF5_WINDOWS_PREFIX="$hdf5" >/dev/null)
}

build_preset() {  # PRESET [TARGET...]
  local preset=$1 targets=()
  shift
  [ $# -eq 0 ] || targets=(--target "$@")
  (cd "$root" && cmake --build --preset "$preset" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" "${targets[@]}")
}

build_windows() {
  build_preset windows "$@"
}

build_release() {
  (cd "$root" && cmake --preset release >/dev/null)
  build_preset release "$@"
}
