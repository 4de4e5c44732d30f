# Shared by the real-window tests (sourced, not a test of its own).
#   source "$(dirname "$0")/common.bash"; on_own_display "$@"

# Runs the calling script again on an Xvfb display of its own. The display
# number starts at a random place, so tests run in parallel do not race for
# the same one. The server does not reset when its last client leaves: a
# reset closes a connection still being set up, so a program started just
# as a short client (xprop, xdotool) ends could not open the display.
on_own_display() {
  if [ -z "${VELKARD_OWN_DISPLAY:-}" ]; then
    rm -rf "$state" "$home" # the run on the display makes its own
    exec xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1024x768x24 -noreset" \
      env VELKARD_OWN_DISPLAY=1 bash "$0" "$@"
  fi
}

# The program started by the script, ended on exit whatever happens. Its
# rescue copies go to a folder of the script's own, never the user's, so a
# copy left there by another run asks nothing at start.
# A home of its own too, so that a game folder of the user's is not where a
# new configuration's Save dialog starts.
pid=
work=
state=$(mktemp -d)
export XDG_STATE_HOME=$state
home=$(mktemp -d)
export HOME=$home
cleanup() {
  local status=$?
  if [ -n "$pid" ]; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  [ -z "$work" ] || rm -rf "$work"
  [ -z "$state" ] || rm -rf "$state"
  [ -z "$home" ] || rm -rf "$home"
  exit "$status"
}
trap cleanup EXIT

fail() { echo "$(basename "$0" .sh): $*" >&2; exit 1; }

# Runs the command until it succeeds, at most about five seconds.
poll() {
  for _ in $(seq 100); do
    if "$@" >/dev/null 2>&1; then return 0; fi
    sleep 0.05
  done
  return 1
}

# The first visible window whose name matches the pattern.
visible_window() { xdotool search --onlyvisible --name "$1" | head -n 1 | grep .; }

# Whether the window $main has this caption.
title_is() { [ "$(xdotool getwindowname "$main")" = "$1" ]; }

# Clicks at x, y inside the client area of window $1. Under a window
# manager xdotool's own geometry counts the frame twice; xwininfo's does not.
click_in() {
  local x y
  x=$(xwininfo -id "$1" | sed -n 's/^ *Absolute upper-left X: *//p')
  y=$(xwininfo -id "$1" | sed -n 's/^ *Absolute upper-left Y: *//p')
  xdotool mousemove --sync $((x + $2)) $((y + $3)) click 1
}

# Starts $binary with the arguments after the first, its output in
# $work/log, and waits for its main window, $main, to take the caption
# "Velkard - $1". Without a window manager nothing activates the window
# until it is clicked; the caption follows the first activation.
start_main() {
  local caption=$1
  shift
  "$binary" "$@" >"$work/log" 2>&1 &
  pid=$!
  poll visible_window '^Velkard' || fail "the main window did not show"
  main=$(visible_window '^Velkard')
  click_in "$main" 10 300
  poll title_is "Velkard - $caption" || fail "no 'Velkard - $caption' title"
}

# Shows the save or open dialog from the toolbar button at x, replaces its
# file name and presses its Save or Open button.
use_dialog() {
  local button_x=$1 caption=$2 name=$3 dialog
  click_in "$main" "$button_x" 20
  poll visible_window "^$caption\$" || fail "the dialog \"$caption\" did not show"
  dialog=$(visible_window "^$caption\$")
  click_in "$dialog" 89 40        # fnam
  xdotool key ctrl+a
  xdotool type --delay 20 "$name"
  click_in "$dialog" 208 40       # Save / Open
  poll title_is "Velkard - $name" || fail "title is '$(xdotool getwindowname "$main")', not 'Velkard - $name'"
}

# Waits, at most about five seconds, for the program to end, which it must
# do with status 0; what it was waiting for names the failure.
ends_with_status_0() {
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  kill -0 "$pid" 2>/dev/null && fail "still running after $1"
  local status=0
  wait "$pid" || status=$?
  pid=
  [ "$status" = 0 ] || fail "ended with status $status"
}
