# The real program's command line: --help, --version and an unknown option
# work without a display and open no window; without one, a start says it
# needs one and ends with status 2; a file named on the command
# line is opened at start and named in the caption.
#   bash commandline.sh <velkard-binary> <build-dir> <source-dir>
set -euo pipefail

source "$(dirname "$0")/common.bash"

binary=$(readlink -f "$1")
work=$(mktemp -d)

if [ -z "${VELKARD_OWN_DISPLAY:-}" ]; then
  # No display at all: a program that tried to open a window would fail
  # with a status of its own, not 0 or 2.
  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY "$binary" --help >"$work/out" 2>"$work/err" || status=$?
  [ "$status" = 0 ] || fail "--help ended with status $status: $(cat "$work/err")"
  grep -q '^Usage: velkard \[options\] \[FILE\]$' "$work/out" || fail "--help printed no usage"
  [ ! -s "$work/err" ] || fail "--help wrote to standard error"

  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY "$binary" --version >"$work/out" 2>"$work/err" || status=$?
  [ "$status" = 0 ] && [ "$(cat "$work/out")" = "velkard 1.0a" ] || fail "--version: status $status, $(cat "$work/out")"

  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY "$binary" --no-such-option >"$work/out" 2>"$work/err" || status=$?
  [ "$status" = 2 ] || fail "an unknown option ended with status $status, not 2"
  [ ! -s "$work/out" ] || fail "an unknown option wrote to standard output"
  grep -q "Unknown option 'no-such-option'" "$work/err" && grep -q '^Usage: velkard' "$work/err" \
    || fail "an unknown option printed no usage to standard error"

  # Started to open a window where there is no display, or where the one
  # named cannot be reached: a plain message and status 2, not the
  # toolkit's abort.
  dead=:$((600 + RANDOM % 300))
  while [ -e "/tmp/.X11-unix/X${dead#:}" ]; do dead=:$((${dead#:} + 1)); done
  for display in "" "$dead"; do
    status=0
    env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$display" "$binary" >"$work/out" 2>"$work/err" \
      || status=$?
    [ "$status" = 2 ] || fail "with DISPLAY='$display' it ended with status $status, not 2: $(cat "$work/err")"
    grep -q '^Velkard needs a graphical session; --help, --version and --check work without one\.$' \
      "$work/err" || fail "with DISPLAY='$display' it did not say a display is needed: $(cat "$work/err")"
    ! grep -q 'platform plugin' "$work/err" || fail "the toolkit's abort message was printed"
  done
  # A Wayland display where Qt's Wayland plugin is not installed: a copy of
  # the program whose qt.conf gives it the X11 plugin alone. Qt's own
  # lines stay, and the last one names the plugin and its package.
  mkdir -p "$work/nowayland/bin" "$work/nowayland/plugins/platforms"
  cp "$binary" "$work/nowayland/bin/velkard"
  plugins=$(dirname "$(dpkg -L libqt6gui6 | grep '/platforms/libqxcb\.so$')")
  ln -s "$plugins/libqxcb.so" "$work/nowayland/plugins/platforms/"
  printf '[Paths]\nPlugins=%s\n' "$work/nowayland/plugins" >"$work/nowayland/bin/qt.conf"
  status=0
  env -u DISPLAY -u QT_QPA_PLATFORM WAYLAND_DISPLAY="$work/no-compositor" XDG_RUNTIME_DIR="$work" \
    "$work/nowayland/bin/velkard" >"$work/out" 2>"$work/err" || status=$?
  [ "$status" = 2 ] || fail "without the Wayland plugin it ended with status $status, not 2: $(cat "$work/err")"
  grep -q 'Could not find the Qt platform plugin "wayland"' "$work/err" || fail "Qt's own lines were not kept: $(cat "$work/err")"
  [ "$(tail -n 1 "$work/err")" = 'velkard: cannot open a window: the Qt platform plugin "wayland" is not installed (Debian'"'"'s package qt6-wayland brings it: sudo apt-get install qt6-wayland).' ] ||
    fail "the last line does not name the plugin and its package: $(cat "$work/err")"
  # A relative FILE from a directory that has been removed.
  mkdir "$work/gone"
  status=0
  (cd "$work/gone" && rmdir "$work/gone" && env -u DISPLAY -u WAYLAND_DISPLAY "$binary" x.cfg) \
    >"$work/out" 2>"$work/err" || status=$?
  [ "$status" = 1 ] && grep -q '^velkard: cannot open x.cfg: the current directory has been removed$' "$work/err" \
    || fail "a relative FILE in a removed directory: status $status, $(cat "$work/err")"
  rm -rf "$work"
  work=
fi

on_own_display "$@"

work=$(mktemp -d)
mkdir "$work/games"
printf 'name Ann\r\n' >"$work/games/mine.cfg"
cd "$work"
"$binary" games/mine.cfg &
pid=$!
poll visible_window "^Velkard - mine.cfg$" || fail "no window titled 'Velkard - mine.cfg'"
echo "commandline: ok"
