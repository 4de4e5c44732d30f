# Nothing typed is lost however the real program ends: on Xvfb, a nickname
# typed into a file's window, then the program ended by SIGTERM, SIGHUP,
# SIGINT or SIGQUIT at once (it writes its rescue copy, then ends as the
# signal would), by SIGKILL once the copy is written, or by its X display
# going away. The next start offers the copy; Enter (Open It) shows it
# again, named after its file. A screenshot of the offer goes to the build
# directory.
#   bash rescue.sh <velkard-binary> <build-dir> <source-dir>
set -euo pipefail

source "$(dirname "$0")/common.bash"
on_own_display "$@"

binary=$(readlink -f "$1")
build=$(readlink -f "$2")
work=$(mktemp -d)
cd "$work"
copies() { ls "$XDG_STATE_HOME"/velkard/rescue-*.cfg 2>/dev/null; }
one_copy_holds_ann() { [ "$(copies | wc -l)" = 1 ] && grep -q $'^name Ann\r$' "$(copies)"; }

# Starts the program on mine.cfg and types a nickname into its window.
start_and_type() {
  printf 'name Old\r\n' >mine.cfg
  "$binary" mine.cfg 2>"$work/log" &
  pid=$!
  poll visible_window '^Velkard - mine.cfg$' || fail "$1: no main window"
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$(visible_window '^Velkard - mine.cfg$')")"
  # Without --sync, which waits for ever where the pointer is already.
  xdotool mousemove $((X + 300)) $((Y + 146)) sleep 0.1 click 1
  # The field shows the file's nickname: typed over.
  xdotool key ctrl+a
  xdotool type --delay 20 Ann
  # The keys are sent; the program takes them from the display meanwhile.
  sleep 0.5
}

# Waits for the program to end; its status must be $2.
ends_with() {
  local status=0
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
  kill -0 "$pid" 2>/dev/null && fail "$1: still running"
  wait "$pid" || status=$?
  pid=
  [ "$status" = "$2" ] || fail "$1: ended with status $status, not $2"
}

# The next start offers the copy: Enter opens it as changes to mine.cfg.
offered_at_next_start() {
  "$binary" 2>>"$work/log" &
  pid=$!
  poll visible_window '^Velkard$' || fail "$1: the next start offered no copy"
  [ "$1" != TERM ] || import -window root "$build/smoke-rescue-offer.png"
  # No window manager gives it the focus: the keys go to it once it has.
  # The main window, not yet activated, is named "Velkard" too; the box is
  # the one transient for it. Pressed again until it takes the key, as a
  # slow start (a sanitizer's) may not yet listen.
  local box
  for _ in $(seq 25); do
    for box in $(xdotool search --onlyvisible --name '^Velkard$'); do
      xprop -id "$box" WM_TRANSIENT_FOR | grep -q 'window id' && xdotool windowfocus --sync "$box" key Return
    done
    sleep 0.2
    visible_window '^Velkard - mine\.cfg\*$' >/dev/null && break
  done
  # Marked: the copy's changes are still to be saved.
  poll visible_window '^Velkard - mine\.cfg\*$' || fail "$1: the copy was not opened as mine.cfg"
  one_copy_holds_ann || fail "$1: the opened copy is not kept by the new program"
  kill -TERM "$pid"
  ends_with "$1, the next start" $((128 + 15))
  rm -rf "$XDG_STATE_HOME/velkard"
}

for signal in TERM HUP INT QUIT; do
  start_and_type "$signal"
  kill -"$signal" "$pid"   # at once, before the copy's pause is over
  ends_with "$signal" $((128 + $(kill -l "$signal")))
  one_copy_holds_ann || fail "$signal left no copy holding the nickname"
  grep -q "unsaved changes kept in $(copies)" "$work/log" || fail "$signal: the copy's path was not told"
  grep -q $'^name Old\r$' mine.cfg || fail "$signal: mine.cfg was changed"
  if [ "$signal" = TERM ]; then
    # Ended while it offers the copy: it ends, and the copy stays.
    "$binary" 2>>"$work/log" &
    pid=$!
    poll visible_window '^Velkard$' || fail "the next start offered no copy"
    kill -TERM "$pid"
    ends_with "TERM during the offer" 143
    one_copy_holds_ann || fail "TERM during the offer lost the copy"
  fi
  offered_at_next_start "$signal"
done

# SIGKILL: the copy is written a short pause after the last change.
start_and_type KILL
poll one_copy_holds_ann || fail "no copy written while the program runs"
kill -KILL "$pid"
ends_with KILL 137
offered_at_next_start KILL

# The display goes away: the toolkit ends the program with exit(1), and the
# copy is written on the way out, even right after the change.
Xvfb -displayfd 1 -screen 0 800x600x24 >"$work/display" 2>/dev/null &
xvfb=$!
poll test -s "$work/display" || fail "no second display"
DISPLAY=:$(cat "$work/display") start_and_type "a lost display"
kill "$xvfb"
wait "$xvfb" 2>/dev/null || true
ends_with "a lost display" 1
one_copy_holds_ann || fail "the lost display left no copy holding the nickname"
offered_at_next_start "a lost display"
