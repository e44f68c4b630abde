# What the scripts share: the project's root, installing packages and building.

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# Every core, unless CMAKE_BUILD_PARALLEL_LEVEL asks for fewer: it sets the jobs of builds and of tests,
# and then each optimising link is one job among them.
cores=${CMAKE_BUILD_PARALLEL_LEVEL:-$(getconf _NPROCESSORS_ONLN)}
serial_links=$([ -n "${CMAKE_BUILD_PARALLEL_LEVEL-}" ] && echo ON || echo OFF)

on_debian() {
    command -v dpkg-query >/dev/null && command -v apt-get >/dev/null
}

# is_present PACKAGE SIGN
is_present() {
    if on_debian; then
        [ "$(dpkg-query -W -f '${db:Status-Status}' "$1" 2>/dev/null)" = installed ]
        return
    fi
    case $2 in
    /*) [ -e "$2" ] ;;
    *.pc) pkg-config --exists "${2%.pc}" 2>/dev/null ;;
    *) command -v "$2" >/dev/null ;;
    esac
}

# install_packages PURPOSE...
# Installs what scripts/packages lists for these purposes. Away from Debian it names what is missing
# and returns 1.
install_packages() {
    local package purpose sign missing=()
    while read -r package purpose sign; do
        [[ $package != \#* && -n $purpose && " $* " == *" $purpose "* ]] || continue
        is_present "$package" "$sign" || missing+=("$package")
    done <"$root/scripts/packages"
    [ ${#missing[@]} -gt 0 ] || return 0

    if ! on_debian; then
        echo "Please install your system's equivalent of: ${missing[*]}" >&2
        return 1
    fi
    echo "Installing ${missing[*]}"
    local as_root=(env DEBIAN_FRONTEND=noninteractive)
    [ "$(id -u)" = 0 ] || as_root=(sudo "${as_root[@]}")
    "${as_root[@]}" apt-get update -qq &&
        "${as_root[@]}" apt-get install -qq -y --no-install-recommends "${missing[@]}" >/dev/null
}

# build PRESET [TARGET...]
# Builds into build/PRESET.
build() {
    local preset=$1
    shift
    local folder=$root/build/$preset
    [ -f "$folder/build.ninja" ] && grep -qx "SERIAL_LINKS:BOOL=$serial_links" "$folder/CMakeCache.txt" ||
        cmake -S "$root" --preset "$preset" -DSERIAL_LINKS:BOOL="$serial_links" --log-level=WARNING
    cmake --build "$folder" --parallel "$cores" ${1:+--target "$@"}
}
