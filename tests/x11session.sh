#!/bin/sh
# Runs a program on the current X display with a window manager (openbox) managing its windows,
# as on a player's desktop: the manager frames, places, focuses and stacks the windows.
# Usage (inside xvfb-run): x11session.sh PROGRAM [ARGUMENTS...]; exits with the program's status.
set -u

if ! command -v openbox >/dev/null 2>&1; then
  echo "x11session: openbox is not installed (scripts/install-deps installs it)" >&2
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
OPENBOX_HOME=$(mktemp -d) || exit 1
# Its messages are kept, and shown should it fail to start.
WM_LOG="$OPENBOX_HOME/openbox.log"
HOME="$OPENBOX_HOME" XDG_CONFIG_HOME="$OPENBOX_HOME" openbox --sm-disable >"$WM_LOG" 2>&1 &
WM=$!

stop_wm() {
  kill "$WM" 2>/dev/null
  wait "$WM" 2>/dev/null
  rm -rf "$OPENBOX_HOME"
}
trap stop_wm EXIT
trap 'exit 130' INT TERM

tries=0
until managing; do
  tries=$((tries + 1))
  if [ "$tries" -gt 100 ] || ! kill -0 "$WM" 2>/dev/null; then
    echo "x11session: openbox did not start managing $DISPLAY; its messages:" >&2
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
