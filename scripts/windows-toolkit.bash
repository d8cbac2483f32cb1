# Sourced by the scripts that build for Windows a toolkit that Debian has for Linux only
# (scripts/qt-windows, scripts/hdf5-windows): a static library cross-compiled with mingw-w64
# from Debian's own source package, into a cache folder outside the clone. Each prints the
# toolkit's prefix on standard output; progress goes to standard error.
#
#   SCRIPT            build the toolkit when the cache lacks it, then print its prefix
#   SCRIPT --prefix   print the prefix the cache would hold, building nothing
#
# The folder's name holds the versions and a hash of everything that shapes the build, so a
# change of any of them builds afresh beside the old one. The build runs in a folder of its own
# (NAME.build), installs beside it and is renamed into place only when the install is
# complete; a build that stopped half-way goes on from there at the next run. The compilers
# run one a core, or as many as SCRIPT_JOBS says (QT_WINDOWS_JOBS, HDF5_WINDOWS_JOBS).
#
# Sets root (the clone), triplet and toolchain, and:
#   say TEXT...                      a line of progress, named by the script
#   debian_version VERSION           a Debian version as a folder name has it (1.2-debian-3
#                                    for 1.2+3)
#   cache_name START LINE...         the folder's name: START, the compiler's version and a
#                                    hash of the LINEs (the flags), the runtime's version and
#                                    the toolchain's content
#   enter_cache NAME ARGUMENT...     prints the prefix and exits when the cache holds it (or
#                                    on --prefix); otherwise takes the lock and sets prefix,
#                                    work (the build's folder), log and started
#   start_or_resume DESCRIPTION [NOTE]  says which, and starts an empty work folder and log
#                                    unless a configured build is there to go on with
#   configure SOURCE VERSION         unless configured: fetches the source package SOURCE of
#                                    VERSION and runs the script's configure_build SOURCE_DIR
#                                    in work/build
#   compile EVERY_PERCENT            the build, with a line at every EVERY_PERCENT % of it
#   install_into_place               installs, renames into the prefix, prints it
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=scripts/debian-source.bash
. "$root/scripts/debian-source.bash"

tool=$(basename "$0")
triplet=x86_64-w64-mingw32
toolchain=$root/cmake/toolchains/$triplet.cmake

say() { echo "$tool: $*" >&2; }

debian_version() {
  echo "${1%%+*}-debian-${1#*+}"
}

# The toolchain counts by its content, not by where the clone is.
cache_name() {
  local start=$1 compiler_version runtime_version hash
  shift
  compiler_version=$(dpkg-query -W -f '${Version}' g++-mingw-w64-x86-64-posix)
  runtime_version=$(dpkg-query -W -f '${Version}' mingw-w64-x86-64-dev)
  hash=$(
    {
      printf '%s\n' "$@" "$runtime_version"
      cat "$toolchain"
    } | sha256sum | cut -c1-12
  )
  echo "${start}_gcc-${compiler_version%%+*}_$hash"
}

elapsed() {
  local seconds=$(($(date +%s) - started))
  echo "$((seconds / 60)) min $((seconds % 60)) s"
}

enter_cache() {
  local name=$1
  cache=${AMBREL_SORVANE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/ambrel-sorvane}/$tool
  prefix=$cache/$name
  if [ "${2:-}" = --prefix ] || [ -d "$prefix" ]; then
    echo "$prefix"
    exit 0
  fi
  # One build at a time: a second run waits for the first, and then finds its toolkit.
  mkdir -p "$cache"
  exec 9>"$cache/$name.lock"
  if ! flock -n 9; then
    say "waiting for the build of $name that runs already"
    flock 9
  fi
  if [ -d "$prefix" ]; then
    echo "$prefix"
    exit 0
  fi
  work=$cache/$name.build
  log=$cache/$name.log
  started=$(date +%s)
}

# A build that was stopped (a failure, or a machine that went down) goes on where it was at the
# next run, as long as the folder it was configured in is there.
start_or_resume() {
  local description=$1 note=${2:+$2; } configured_in
  configured_in=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$work/build/CMakeCache.txt" 2>/dev/null || true)
  if [ -f "$work/configured" ] && [ -n "$configured_in" ] && [ -d "$configured_in" ]; then
    say "going on with the build of $description for Windows in $work (log: $log)"
  else
    rm -rf "$work"
    mkdir -p "$work"
    : >"$log"
    say "building $description for Windows into $prefix (${note}log: $log)"
  fi
}

configure() {
  local source=$1 version=$2 source_dir
  [ ! -f "$work/configured" ] || return 0
  say "fetching the source of $source $version"
  fetch_debian_source "$work" "$log" "$source" "$version"
  source_dir=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name "$source-*")
  say "configuring"
  mkdir "$work/build"
  (cd "$work/build" && configure_build "$source_dir") >>"$log" 2>&1 || { tail -n 30 "$log" >&2; exit 1; }
  touch "$work/configured"
}

# The cores are shared with others at work: the build yields to them.
compile() {
  local every=$1 jobs_variable=${tool^^}_JOBS
  jobs_variable=${jobs_variable//-/_}
  say "compiling"
  if ! NINJA_STATUS='[%f/%t] ' nice -n 19 cmake --build "$work/build" -j"${!jobs_variable:-$(nproc)}" 2>&1 |
    progress "$every"; then
    tail -n 30 "$log" >&2
    say "the build failed; the next run goes on from where it stopped"
    exit 1
  fi
}

# The build's output goes to the log, with a line on standard error at every EVERY % of the
# compiler's steps.
progress() {
  local every=$1 line step total percent shown=0
  while IFS= read -r line; do
    echo "$line" >>"$log"
    [[ $line =~ ^\[([0-9]+)/([0-9]+)\] ]] || continue
    step=${BASH_REMATCH[1]} total=${BASH_REMATCH[2]}
    percent=$((100 * step / total))
    if [ "$percent" -ge $((shown + every)) ]; then
      shown=$((percent - percent % every))
      say "compiled $percent% ($step of $total) after $(elapsed)"
    fi
  done
}

install_into_place() {
  say "installing"
  rm -rf "$work/prefix"
  cmake --install "$work/build" --prefix "$work/prefix" >>"$log" 2>&1 ||
    { tail -n 20 "$log" >&2; exit 1; }
  mv "$work/prefix" "$prefix"
  rm -rf "$work"
  say "done in $(elapsed): $prefix"
  echo "$prefix"
}
