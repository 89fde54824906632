#!/bin/sh
# Runs a program on the current X display with a window manager managing its windows, as on a
# player's desktop: the manager frames, places, focuses and stacks the windows. openbox and icewm
# do each of these their own way (frame sizes, placement, focus on map), so the cases run under
# both.
# Usage: x11session.sh [--xvfb] openbox|icewm PROGRAM [ARGUMENTS...]; exits with the program's
# status. With --xvfb the session has a virtual X server of its own (1280x1024), on a display
# number the server picks itself, and it ends only once that server has ended: xvfb-run leaves
# its server shutting down after it returns, and the next run that took the same number found
# the display gone under it. Without it the session is on $DISPLAY.
set -u
. "$(dirname "$0")/waituntil.sh"

OWN_X=""
if [ "${1:-}" = "--xvfb" ]; then
  OWN_X=1
  shift
fi

WM_NAME=${1:-}
case "$WM_NAME" in
openbox | icewm) shift ;;
*)
  echo "x11session: usage: x11session.sh openbox|icewm PROGRAM [ARGUMENTS...]" >&2
  exit 2
  ;;
esac
if [ $# -eq 0 ]; then
  echo "x11session: no program to run" >&2
  exit 2
fi

if ! command -v "$WM_NAME" >/dev/null 2>&1; then
  echo "x11session: $WM_NAME is not installed (scripts/install-deps installs it)" >&2
  exit 1
fi
if ! command -v xprop >/dev/null 2>&1; then
  echo "x11session: xprop is not installed (scripts/install-deps installs it)" >&2
  exit 1
fi

if [ -n "$OWN_X" ] && ! command -v Xvfb >/dev/null 2>&1; then
  echo "x11session: Xvfb is not installed (scripts/install-deps installs it)" >&2
  exit 1
fi

X_HOME=""
XVFB=""
WM=""
WM_HOME=""
stop_all() {
  if [ -n "$WM" ]; then
    kill "$WM" 2>/dev/null
    wait "$WM" 2>/dev/null
  fi
  if [ -n "$XVFB" ]; then
    kill "$XVFB" 2>/dev/null
    wait "$XVFB" 2>/dev/null
  fi
  rm -rf "$WM_HOME" "$X_HOME"
  WM="" XVFB="" WM_HOME="" X_HOME=""
}
trap stop_all EXIT
trap 'exit 130' INT TERM

start_x() {
  [ -n "$OWN_X" ] || return 0
  X_HOME=$(mktemp -d) || exit 1
  # The server writes its display number once it takes connections.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$X_HOME/display" >"$X_HOME/xvfb.log" 2>&1 &
  XVFB=$!
  display_written() { grep -q '^[0-9][0-9]*$' "$X_HOME/display" 2>/dev/null; }
  wait_until "x11session: Xvfb did not start" "$XVFB" "$X_HOME/xvfb.log" 200 0.05 display_written || return 1
  DISPLAY=":$(cat "$X_HOME/display")"
  export DISPLAY
  unset XAUTHORITY
  # Written once it listens; the manager is started only once a client gets an answer.
  answers() { xprop -root >/dev/null 2>&1; }
  wait_until "x11session: Xvfb on $DISPLAY does not answer" "$XVFB" "$X_HOME/xvfb.log" 100 0.05 answers
}

# The window manager announces itself on the root window once it manages the screen.
managing() {
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

start_wm() {
  if managing; then
    echo "x11session: display $DISPLAY already has a window manager" >&2
    exit 1
  fi
  # The player's desktop has the packaged configuration; a home folder's own settings stay out.
  WM_HOME=$(mktemp -d) || exit 1
  # Its messages are kept, and shown should it fail to start.
  WM_LOG="$WM_HOME/wm.log"
  case "$WM_NAME" in
  openbox)
    HOME="$WM_HOME" XDG_CONFIG_HOME="$WM_HOME" openbox --sm-disable >"$WM_LOG" 2>&1 &
    ;;
  icewm)
    # With its task bar, as the packaged session has it (it takes the screen's bottom rows).
    HOME="$WM_HOME" XDG_CONFIG_HOME="$WM_HOME" ICEWM_PRIVCFG="$WM_HOME/icewm" icewm >"$WM_LOG" 2>&1 &
    ;;
  esac
  WM=$!
  if ! wait_until "x11session: $WM_NAME did not start managing $DISPLAY" "$WM" "$WM_LOG" 100 0.1 managing; then
    [ -n "$XVFB" ] && echo "x11session: the X server's messages:" >&2 && cat "$X_HOME/xvfb.log" >&2
    return 1
  fi
}

# A session that does not come up is no test's result: it is started afresh, three times at most.
attempt=1
until start_x && start_wm; do
  stop_all
  [ "$attempt" -ge 3 ] && exit 1
  attempt=$((attempt + 1))
  echo "x11session: starting the session again" >&2
done

"$@"
status=$?
stop_all
trap - EXIT
exit "$status"
