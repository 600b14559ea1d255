# Installs the Debian packages given, skipping those already present.
# Sourced by the project's scripts; runs apt-get as root (or through sudo).
kelto_install_packages() {
    local missing=()
    local p
    for p in "$@"; do
        dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# The packages the program needs to build (libmdb for Access databases; Qt 6 Widgets for the
# live window, which the build leaves out when they are missing), for both scripts.
KELTO_BUILD_PACKAGES=(mdbtools-dev pkg-config qt6-base-dev)
# The packages the tests need beyond g++, CMake, GoogleTest and the build packages.
KELTO_TEST_PACKAGES=(libreoffice-writer-nogui poppler-utils fonts-liberation2)
