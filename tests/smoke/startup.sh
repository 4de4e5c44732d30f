# Starts the real program on Xvfb, waits until its main window is mapped
# with the caption "Velkard - New File", takes a screenshot of the screen
# into the build directory and ends the program with its Exit button, which
# must end it with status 0.
#   bash startup.sh <velkard-binary> <build-dir> <source-dir>
set -euo pipefail

source "$(dirname "$0")/common.bash"
on_own_display "$@"

binary=$(readlink -f "$1")
shot="$2/smoke-startup.png"

"$binary" &
pid=$!

poll visible_window "^Velkard - New File$" || fail "no window titled 'Velkard - New File'"
main=$(visible_window "^Velkard - New File$")

eval "$(xdotool getwindowgeometry --shell "$main")"
[ "$WIDTH" = 516 ] && [ "$HEIGHT" = 366 ] || fail "window is ${WIDTH}x${HEIGHT}, not 516x366"

import -window root "$shot"
[ -s "$shot" ] || fail "no screenshot"

# The Exit button on the toolbar, at 440, 4; 69 by 33.
xdotool mousemove --sync $((X + 474)) $((Y + 20)) click 1

for _ in $(seq 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
done
kill -0 "$pid" 2>/dev/null && fail "still running after Exit"
status=0
wait "$pid" || status=$?
pid=
[ "$status" = 0 ] || fail "ended with status $status"
echo "startup: ok, screenshot in $shot"
