# Shared by the real-window tests (sourced, not a test of its own).
#   source "$(dirname "$0")/common.bash"; on_own_display "$@"

# Runs the calling script again on an Xvfb display of its own. The display
# number starts at a random place, so tests run in parallel do not race for
# the same one. The server does not reset when its last client leaves: a
# reset closes a connection still being set up, so a program started just
# as a short client (xprop, xdotool) ends could not open the display.
on_own_display() {
  if [ -z "${VELKARD_OWN_DISPLAY:-}" ]; then
    exec xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1024x768x24 -noreset" \
      env VELKARD_OWN_DISPLAY=1 bash "$0" "$@"
  fi
}

# The program started by the script, ended on exit whatever happens.
pid=
work=
cleanup() {
  local status=$?
  if [ -n "$pid" ]; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  [ -z "$work" ] || rm -rf "$work"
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
