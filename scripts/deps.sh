# Sourced by scripts/test and scripts/run: installs the Debian packages the build, the tests
# and the demo need, only those that are missing. Needs root or sudo.
CORVANE_PACKAGES=(
  build-essential cmake ninja-build pkg-config git ccache
  qt6-base-dev qt6-base-dev-tools libgl-dev
  unixodbc unixodbc-dev odbcinst odbc-postgresql libsqliteodbc
  postgresql-15 postgresql-client-15
  mdbtools-dev libxlsxwriter-dev
  libgtest-dev
  python3 python3-html5lib
  poppler-utils
  xvfb xauth
)

corvane_install_missing() {
  local missing=() p
  for p in "${CORVANE_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=
  [ "$(id -u)" = 0 ] || sudo=sudo
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

corvane_build() {
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build build --parallel "$(nproc)"
}
