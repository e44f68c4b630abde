#!/usr/bin/env bash
# The set-up while another program holds the package manager's lock. Stand-ins for Debian's tools know of
# no package, and apt-get answers as it does while the file "held" exists, as it does for a package that
# it cannot find while the file "unknown" does, and as it does for a lock file that it cannot open while
# "unopened" does.
set -euo pipefail
. "$(dirname "$0")/../../scripts/common.sh"
folder=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$folder"' EXIT

root=$folder # whose scripts/packages lists a package that no system has
mkdir -p "$folder/scripts" "$folder/bin"
echo "no-such-package-anywhere build /no/such/file" >"$folder/scripts/packages"
cat >"$folder/bin/apt-get" <<END
#!/bin/sh
echo "\$*" >>"$folder/calls"
if [ -e "$folder/held" ]; then
    echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (unattended-upgr)" >&2
    echo "E: Unable to lock directory /var/lib/apt/lists/" >&2
    exit 100
fi
if [ -e "$folder/unknown" ]; then
    echo "E: Unable to locate package no-such-package-anywhere" >&2
    exit 100
fi
if [ -e "$folder/unopened" ]; then
    echo "E: Could not open lock file /var/lib/apt/lists/lock - open (2: No such file or directory)" >&2
    echo "E: Unable to lock directory /var/lib/apt/lists/" >&2
    exit 100
fi
END
printf '#!/bin/sh\nexec "$@"\n' >"$folder/bin/sudo"
printf '#!/bin/sh\n' >"$folder/bin/dpkg-query" # which knows of no package
chmod +x "$folder/bin/apt-get" "$folder/bin/sudo" "$folder/bin/dpkg-query"
PATH=$folder/bin:$PATH

fail() {
    echo "$1; what the set-up said:" >&2
    cat "$folder/said" >&2
    exit 1
}

# A lock let go after a while is waited for, and then everything is installed.
lock_wait=30
touch "$folder/held"
(sleep 2 && rm "$folder/held") &
install_packages build >/dev/null 2>"$folder/said" || fail "the set-up did not wait for the lock"
grep -qx "Waiting for another program to let go of the package manager's lock..." "$folder/said" ||
    fail "the set-up did not say why it waited"
grep -q "install -y --no-install-recommends no-such-package-anywhere" "$folder/calls" ||
    fail "the set-up did not install after the wait"
wait

# A lock held for longer is given up on, with the lock named.
lock_wait=3
touch "$folder/held"
start=$SECONDS
! install_packages build >/dev/null 2>"$folder/said" || fail "the set-up went on without the lock"
((SECONDS - start >= lock_wait)) || fail "the set-up gave up before its time"
grep -q "It is held by process 4242 (unattended-upgr)" "$folder/said" || fail "the lock was not named"
grep -qx "Gave up after waiting 3 s for another program to let go of the package manager's lock." \
    "$folder/said" || fail "the set-up did not say what it waited for"

# Any other failure ends the set-up at once, also a lock file that cannot be opened.
rm "$folder/held"
for failure in unknown unopened; do
    touch "$folder/$failure"
    start=$SECONDS
    ! install_packages build >/dev/null 2>"$folder/said" || fail "the set-up took a failure for success"
    ((SECONDS - start < 2)) || fail "the set-up waited for nothing"
    grep -q "Unable to locate package\|Could not open lock file" "$folder/said" || fail "the failure was not shown"
    ! grep -q "Waiting" "$folder/said" || fail "the set-up took the failure for a lock"
    rm "$folder/$failure"
done
