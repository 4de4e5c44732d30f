# The question before unsaved changes are lost, in the real program on
# Xvfb with the desktop's keys: a typed nickname, then Ctrl+Q asks;
# Escape keeps the program; Ctrl+Q and Enter (Save, the default) show the
# Save dialog, and the save there ends the program with the file written.
# Screenshots of the question and of the pop-up menu go to the build
# directory.
#   bash unsaved.sh <velkard-binary> <build-dir> <source-dir>
set -euo pipefail

source "$(dirname "$0")/common.bash"
on_own_display "$@"

binary=$(readlink -f "$1")
build=$(readlink -f "$2")
work=$(mktemp -d)
cd "$work"

"$binary" &
pid=$!

poll visible_window "^Velkard - New File$" || fail "no main window"
main=$(visible_window "^Velkard - New File$")
eval "$(xdotool getwindowgeometry --shell "$main")"

# The pop-up menu shows the keys beside its items.
xdotool mousemove --sync $((X + 300)) $((Y + 300)) click 3
sleep 0.3
import -window root "$build/smoke-unsaved-menu.png"
xdotool key Escape

# The nickname field (220, 86 on the first page, 48 below the top), then
# Ctrl+Q.
xdotool mousemove --sync $((X + 300)) $((Y + 146)) click 1
xdotool type --delay 20 Ann
xdotool key ctrl+q
poll visible_window "^Velkard$" || fail "Ctrl+Q with a typed nickname asked nothing"
import -window root "$build/smoke-unsaved-question.png"
xdotool key Escape
sleep 0.3
kill -0 "$pid" 2>/dev/null || fail "Escape at the question ended the program"
xdotool search --onlyvisible --name "^Velkard$" >/dev/null && fail "the question stayed after Escape"

# The main window is active again: the keys go on there.
xdotool key ctrl+q
poll visible_window "^Velkard$" || fail "the second Ctrl+Q asked nothing"
xdotool key Return
poll visible_window "^Save Configuration File$" || fail "Save showed no save dialog"
save=$(visible_window "^Save Configuration File$")
eval "$(xdotool getwindowgeometry --shell "$save")"
# The file-name field at 17, 28, then the Save button at 176, 24; 65 by 33.
xdotool mousemove --sync $((X + 60)) $((Y + 40)) click --repeat 3 1
xdotool type --delay 20 mine.cfg
xdotool mousemove --sync $((X + 208)) $((Y + 40)) click 1

ends_with_status_0 "the save"
grep -q $'^name Ann\r$' mine.cfg || fail "mine.cfg does not hold the nickname"
