#!/bin/sh
# Runs a program as a client of a Wayland compositor of its own: weston without a screen
# (headless) on a socket of its own, with a runtime folder and a session bus of its own, so that
# neither a player's desktop nor another test run is touched. With --xwayland weston also runs an
# X server for X clients, and DISPLAY names it. Everything started here is ended by its process id.
# Usage: waylandsession.sh [--xwayland] PROGRAM [ARGUMENTS...]; exits with the program's status.
set -u
. "$(dirname "$0")/waituntil.sh"

XWAYLAND=""
if [ "${1:-}" = "--xwayland" ]; then
  XWAYLAND="--xwayland"
  shift
fi

for tool in weston dbus-daemon; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "waylandsession: $tool is not installed (scripts/install-deps installs it)" >&2
    exit 1
  fi
done

RUNTIME=$(mktemp -d) || exit 1
chmod 700 "$RUNTIME"
SOCKET="quorlet-test-$$"
WESTON_LOG="$RUNTIME/weston.log"
WESTON=""
BUS=""

stop_all() {
  [ -n "$WESTON" ] && kill "$WESTON" 2>/dev/null && wait "$WESTON" 2>/dev/null
  [ -n "$BUS" ] && kill "$BUS" 2>/dev/null
  rm -rf "$RUNTIME"
}
trap stop_all EXIT
trap 'exit 130' INT TERM

# The session bus: the desktop's portal and tray services are looked for here, and only here.
dbus-daemon --session --nofork --nopidfile --address="unix:path=$RUNTIME/bus" >"$RUNTIME/bus.log" 2>&1 &
BUS=$!

# No idle time: an idle weston locks its screen.
XDG_RUNTIME_DIR="$RUNTIME" weston --backend=headless-backend.so --socket="$SOCKET" --idle-time=0 \
  $XWAYLAND --log="$WESTON_LOG" >/dev/null 2>&1 &
WESTON=$!

ready() {
  [ -S "$RUNTIME/$SOCKET" ] && [ -S "$RUNTIME/bus" ] || return 1
  [ -z "$XWAYLAND" ] || grep -q 'xserver listening on display' "$WESTON_LOG" 2>/dev/null
}
wait_until "waylandsession: weston did not start" "$WESTON" "$WESTON_LOG" 100 0.1 ready || exit 1

if [ -n "$XWAYLAND" ]; then
  DISPLAY=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$WESTON_LOG" | head -n 1)
  export DISPLAY
else
  unset DISPLAY
fi
XDG_RUNTIME_DIR="$RUNTIME" WAYLAND_DISPLAY="$SOCKET" DBUS_SESSION_BUS_ADDRESS="unix:path=$RUNTIME/bus" "$@"
status=$?
stop_all
trap - EXIT
exit "$status"
