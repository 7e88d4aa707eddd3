# Sourced by the build, test, fuzz and benchmark scripts.
# install_missing PACKAGE...: installs the named Debian packages with apt-get
# (through sudo when not root); does nothing when none is named.
install_missing() {
  [ $# -eq 0 ] && return 0
  echo "installing $*"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null 2>&1 || { echo "missing $*: install them as root" >&2; exit 1; }
    sudo=(sudo)
  fi
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$@" </dev/null
}
