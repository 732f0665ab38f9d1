#!/bin/sh
# Runs a command inside a network namespace of its own in which only loopback (127.0.0.0/8,
# ::1) exists, so nothing it starts can reach another machine; loopback servers, Xvfb and the
# tests' own servers work as usual. As root through `unshare -n`, otherwise through a user
# namespace (`unshare -rn`). Stops, saying why, when no namespace can be made.
# Usage: scripts/loopback-only.sh COMMAND [ARGS...]
set -eu

if [ "${PELLUVIA_IN_LOOPBACK_NAMESPACE:-}" = "$$" ]; then
    ip=$(command -v ip || echo /usr/sbin/ip)
    "$ip" link set lo up
    exec "$@"
fi

if [ "$(id -u)" -eq 0 ]; then
    set -- -n "$@"
else
    set -- -rn "$@"
fi
if ! unshare "$1" true 2>/dev/null; then
    echo "loopback-only: cannot make a network namespace (unshare $1 failed); the tests and" \
         "benchmarks run only where they cannot reach another machine. Run as root, or allow" \
         "unprivileged user namespaces (sysctl kernel.unprivileged_userns_clone=1)." >&2
    exit 1
fi
flag=$1
shift
# The inner shell knows itself by its own process id, which exec keeps.
exec unshare "$flag" sh -c 'PELLUVIA_IN_LOOPBACK_NAMESPACE=$$ exec sh "$0" "$@"' "$0" "$@"
