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
    local deadline=$((SECONDS + lock_wait))
    apt_get "$deadline" update && apt_get "$deadline" install -y --no-install-recommends "${missing[@]}"
}

lock_wait=300 # seconds that the set-up waits for another program to finish with the package manager

# apt_get DEADLINE ARGUMENT...
# Runs apt-get as root. While another program holds the package manager's lock, it waits until DEADLINE
# (in SECONDS) and then says what it waited for.
apt_get() {
    local deadline=$1 errors told= lock="another program to let go of the package manager's lock"
    shift
    # In the C locale, whose words about the lock are known here.
    local as_root=(env DEBIAN_FRONTEND=noninteractive LC_ALL=C)
    [ "$(id -u)" = 0 ] || as_root=(sudo "${as_root[@]}")
    # apt-get says "Could not get lock" only of a lock that another process holds; a lock file that
    # cannot be opened at all is another failure. The waiting is done here, where it can be told of.
    until errors=$("${as_root[@]}" apt-get -qq "$@" 2>&1 >/dev/null); do
        case $errors in
        *"Could not get lock"*) ;;
        *)
            echo "$errors" >&2
            return 1
            ;;
        esac
        if ((SECONDS >= deadline)); then
            echo "$errors" >&2
            echo "Gave up after waiting $lock_wait s for $lock." >&2
            return 1
        fi
        [ -n "$told" ] || echo "Waiting for $lock..." >&2
        told=yes
        sleep $((deadline - SECONDS < 5 ? deadline - SECONDS : 5))
    done
    [ -z "$errors" ] || echo "$errors" >&2 # warnings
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
