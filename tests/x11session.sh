#!/bin/sh
# Runs a program on the current X display with a window manager managing its windows, as on a
# player's desktop: the manager frames, places, focuses and stacks the windows. openbox and icewm
# do each of these their own way (frame sizes, placement, focus on map), so the cases run under
# both.
# Usage (inside xvfb-run): x11session.sh openbox|icewm PROGRAM [ARGUMENTS...]; exits with the
# program's status.
set -u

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

# The window manager announces itself on the root window once it manages the screen.
managing() {
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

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

stop_wm() {
  kill "$WM" 2>/dev/null
  wait "$WM" 2>/dev/null
  rm -rf "$WM_HOME"
}
trap stop_wm EXIT
trap 'exit 130' INT TERM

tries=0
until managing; do
  tries=$((tries + 1))
  if [ "$tries" -gt 100 ] || ! kill -0 "$WM" 2>/dev/null; then
    echo "x11session: $WM_NAME did not start managing $DISPLAY; its messages:" >&2
    cat "$WM_LOG" >&2
    exit 1
  fi
  sleep 0.1
done

"$@"
status=$?
stop_wm
trap - EXIT
exit "$status"
