#!/bin/sh
# Installs the build into a staging folder (DESTDIR) as a packager does, and checks every
# installed file with the desktop's own validators and the installed program's command line.
# Usage: install_check.sh BUILD_FOLDER VERSION APPLICATION_ID MIME_TYPE
set -u

BUILD=$1 VERSION=$2 ID=$3 TYPE=$4
ICON_NAME=$(echo "$TYPE" | tr / -)
SIZES="16 22 24 32 48 64 128 256"

TESTS=$(dirname "$0")

WORK=$(mktemp -d) || exit 1
cleanup() {
  rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

status=0
fail() {
  echo "install_check: FAIL: $*" >&2
  status=1
}
# Runs a command that must succeed and print nothing on either stream (warnings included).
quiet() {
  if ! "$@" >"$WORK/out" 2>&1; then
    fail "$* failed:"
    cat "$WORK/out" >&2
  elif [ -s "$WORK/out" ]; then
    fail "$* printed:"
    cat "$WORK/out" >&2
  fi
}

STAGE="$WORK/stage"
if ! DESTDIR="$STAGE" cmake --install "$BUILD" --prefix /usr >"$WORK/install.log" 2>&1; then
  cat "$WORK/install.log" >&2
  fail "cmake --install"
  exit 1
fi
USR="$STAGE/usr"
SHARE="$USR/share"

# ---- Exactly these files, and nothing a staged install must not make (databases, caches) ----
{
  echo "usr/bin/quorlet"
  echo "usr/share/applications/$ID.desktop"
  echo "usr/share/metainfo/$ID.metainfo.xml"
  echo "usr/share/mime/packages/$ID.xml"
  echo "usr/share/man/man6/quorlet.6"
  for size in $SIZES; do
    echo "usr/share/icons/hicolor/${size}x$size/apps/$ID.png"
    echo "usr/share/icons/hicolor/${size}x$size/mimetypes/$ICON_NAME.png"
  done
  echo "usr/share/icons/hicolor/scalable/apps/$ID.svg"
  echo "usr/share/icons/hicolor/scalable/mimetypes/$ICON_NAME.svg"
} | sort >"$WORK/expected"
(cd "$STAGE" && find . ! -type d | sed 's|^\./||' | sort) >"$WORK/installed"
if ! cmp -s "$WORK/expected" "$WORK/installed"; then
  fail "the staged files differ from the expected ones (- expected, + installed):"
  diff "$WORK/expected" "$WORK/installed" >&2
fi
[ -x "$USR/bin/quorlet" ] || fail "bin/quorlet is not executable"

# ---- The menu entry ----
DESKTOP="$SHARE/applications/$ID.desktop"
quiet desktop-file-validate "$DESKTOP"
key() { sed -n "s/^$1=//p" "$DESKTOP"; }
[ "$(key Exec)" = "quorlet %f" ] || fail "Exec is '$(key Exec)'"
[ "$(key Categories)" = "Game;LogicGame;" ] || fail "Categories is '$(key Categories)'"
[ "$(key MimeType)" = "$TYPE;" ] || fail "MimeType is '$(key MimeType)'"
[ -n "$(key Keywords)" ] || fail "no Keywords"
[ "$(key Icon)" = "$ID" ] || fail "Icon is '$(key Icon)'"
grep -q '^NoDisplay=true' "$DESKTOP" && fail "the menu entry is hidden"

# ---- The metainfo, alone and with the entry it launches ----
METAINFO="$SHARE/metainfo/$ID.metainfo.xml"
# Success, without an error, a warning or a remark (its pedantic hints are not counted).
if ! appstreamcli validate --no-net --no-color "$METAINFO" >"$WORK/out" 2>&1 || grep -q '^[EWI]:' "$WORK/out"; then
  fail "appstreamcli validate:"
  cat "$WORK/out" >&2
fi
if ! appstreamcli validate-tree --no-net --no-color "$USR" >"$WORK/out" 2>&1; then
  fail "appstreamcli validate-tree:"
  cat "$WORK/out" >&2
fi
grep -q "<launchable type=\"desktop-id\">$ID.desktop</launchable>" "$METAINFO" || fail "metainfo: no launchable $ID.desktop"
grep -q "<mediatype>$TYPE</mediatype>" "$METAINFO" || fail "metainfo: does not provide $TYPE"
grep -q "<release version=\"$VERSION\"" "$METAINFO" || fail "metainfo: no release $VERSION"

# ---- The file type: well-formed, and the database the desktop builds from it ----
PACKAGE="$SHARE/mime/packages/$ID.xml"
quiet xmllint --noout "$PACKAGE"
mkdir -p "$WORK/mime/packages" && cp "$PACKAGE" "$WORK/mime/packages/"
XDG_DATA_DIRS="$WORK" quiet update-mime-database "$WORK/mime"
grep -qx "50:$TYPE:\*\.qvf" "$WORK/mime/globs2" || fail "the database has no glob *.qvf for $TYPE"
grep -qx "$TYPE:$ICON_NAME" "$WORK/mime/icons" || fail "the database has no icon $ICON_NAME for $TYPE"

# ---- The manual page: rendered without a warning, with the sections the player looks for ----
PAGE="$SHARE/man/man6/quorlet.6"
if ! MANWIDTH=80 MANPAGER=cat PAGER=cat LANG=C.UTF-8 man --warnings -l "$PAGE" >"$WORK/page" 2>"$WORK/page.err"; then
  fail "man -l $PAGE failed"
fi
if [ -s "$WORK/page.err" ]; then
  fail "man -l $PAGE warned:"
  cat "$WORK/page.err" >&2
fi
for word in SYNOPSIS DEBUGMODE --help --version QUORLET_HOME XDG_DATA_HOME QT_QPA_PLATFORM quorlet.dat stats.dat \
  "EXIT STATUS"; do
  grep -q -- "$word" "$WORK/page" || fail "the manual page does not mention $word"
done

# ---- The icons: each PNG of the size its folder names, each SVG well-formed and square ----
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 "x" $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }'; }
for png in $(find "$SHARE/icons" -name '*.png'); do
  folder=$(basename "$(dirname "$(dirname "$png")")")
  [ "$(od -An -c -j1 -N3 "$png" | tr -d ' ')" = PNG ] || fail "$png is no PNG"
  [ "$(png_size "$png")" = "$folder" ] || fail "$png is $(png_size "$png"), in $folder"
done
for svg in $(find "$SHARE/icons" -name '*.svg'); do
  quiet xmllint --noout "$svg"
  grep -q 'viewBox="0 0 64 64"' "$svg" || fail "$svg has no square view box"
done

# ---- The installed program's command line: no display, no program folder made or touched ----
HOMES="$WORK/homes"
mkdir -p "$HOMES/user"
echo "the player's own" >"$HOMES/user/keep"
ls -laR "$HOMES" >"$WORK/homes.before"
run() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$HOMES/user" XDG_DATA_HOME="$HOMES/user/data" \
    XDG_CONFIG_HOME="$HOMES/user/config" XDG_CACHE_HOME="$HOMES/user/cache" QUORLET_HOME="$HOMES/game" \
    "$USR/bin/quorlet" "$@" >"$WORK/stdout" 2>"$WORK/stderr"
  echo $?
}
expect() { # arguments, status, standard output's first line ("" for none), text on standard error
  got=$(run $1)
  [ "$got" = "$2" ] || fail "quorlet $1 ended with $got, not $2"
  [ "$(head -n 1 "$WORK/stdout")" = "$3" ] || fail "quorlet $1 printed '$(head -n 1 "$WORK/stdout")'"
  if [ -z "$4" ]; then
    [ -s "$WORK/stderr" ] && fail "quorlet $1 wrote on standard error: $(cat "$WORK/stderr")"
  else
    grep -qF -- "$4" "$WORK/stderr" || fail "quorlet $1 said on standard error '$(cat "$WORK/stderr")'"
  fi
}
expect "--version" 0 "Minesweeper Quorlet $VERSION" ""
expect "--help" 0 "Usage: quorlet [OPTION]... [FILE.qvf | DEBUGMODE]" ""
expect "-h" 0 "Usage: quorlet [OPTION]... [FILE.qvf | DEBUGMODE]" ""
expect "--fullscreen" 2 "" "quorlet: unknown option '--fullscreen'"
expect "-platform" 2 "" "quorlet: option '-platform' needs a value"
ls -laR "$HOMES" >"$WORK/homes.after"
[ -e "$HOMES/game" ] && fail "the program folder was made"
cmp -s "$WORK/homes.before" "$WORK/homes.after" || fail "the home folder changed: $(diff "$WORK/homes.before" "$WORK/homes.after")"

# ---- The installed game under a Wayland compositor names its window after the menu entry ----
# The session script gives it a compositor, runtime folder and session bus of its own.
if command -v weston >/dev/null 2>&1; then
  mkdir -p "$WORK/wayland-home"
  sh "$TESTS/waylandsession.sh" sh -c '
    . "$1/waituntil.sh"
    WAYLAND_DEBUG=client QT_QPA_PLATFORM=wayland QUORLET_HOME="$2" "$3" >/dev/null 2>"$4" &
    game=$!
    trap "kill $game 2>/dev/null; wait $game 2>/dev/null" EXIT
    trap "exit 130" INT TERM
    wait_until "the game named no window" "$game" "$4" 200 0.1 grep -qs set_app_id "$4"
  ' install-check "$TESTS" "$WORK/wayland-home" "$USR/bin/quorlet" "$WORK/wayland.log"
  grep -q "set_app_id(\"$ID\")" "$WORK/wayland.log" ||
    fail "the game's window does not name $ID: $(grep -m 1 set_app_id "$WORK/wayland.log" || tail -n 5 "$WORK/wayland.log")"
fi

exit "$status"
