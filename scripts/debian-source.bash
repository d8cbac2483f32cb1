# Sourced by scripts/windows-toolkit.bash, the skeleton of the scripts that build for Windows
# what Debian has for Linux only (scripts/qt-windows, scripts/hdf5-windows), from Debian's own
# source packages.
#
#   fetch_debian_source FOLDER LOG PACKAGE VERSION
#       unpacks the source package PACKAGE of VERSION, with Debian's patches applied, into a
#       folder of FOLDER; apt's output goes to LOG, whose tail is printed when it fails

# apt with a configuration of its own: deb-src entries made from the machine's deb ones, and
# lists and cache in FOLDER, so the machine's apt state stays as it was. apt checks the
# signature of each Release file it reads, with the keys the entries name.
fetch_debian_source() {
  local folder=$1 log=$2 package=$3 version=$4
  local apt_dir=$folder/apt file
  mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -e "$file" ] || continue
    sed -E 's/^Types:.*/Types: deb-src/' "$file" >"$apt_dir/sources.list.d/${file##*/}"
  done
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -e "$file" ] || continue
    sed -nE 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$file" >"$apt_dir/sources.list.d/${file##*/}.list"
  done
  local apt_options=(
    -o Dir::Etc::SourceList=/nonexistent
    -o Dir::Etc::SourceParts="$apt_dir/sources.list.d"
    -o Dir::State::Lists="$apt_dir/lists"
    -o Dir::Cache="$apt_dir/cache"
    # The folder belongs to whoever runs this, which apt's download user need not read.
    -o APT::Sandbox::User=root
  )
  (
    cd "$folder"
    apt-get "${apt_options[@]}" update
    apt-get "${apt_options[@]}" source "$package=$version"
  ) >>"$log" 2>&1 || { tail -n 20 "$log" >&2; return 1; }
  rm -rf "$apt_dir"
}
