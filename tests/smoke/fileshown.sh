# A player's file named at start, in the real program on Xvfb: its colours
# show on the Uniform Colors page, so a click on the pants keeps the shirt
# the file sets; saved, the file holds every line it had, and after them
# the one colour line the game takes. Controls are found by their place
# inside the window.
#   bash fileshown.sh <velkard-binary> <build-dir> <source-dir>
set -euo pipefail

source "$(dirname "$0")/common.bash"
on_own_display "$@"

binary=$(readlink -f "$1")
work=$(mktemp -d)
title_is() { [ "$(xdotool getwindowname "$main")" = "$1" ]; }
click_in() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove --sync $((X + $2)) $((Y + $3)) click 1
}

cd "$work"
printf '// my autoexec\nname "Big Ann"; color 4 6\nbind f "toggle r_fullbright"\n' >ann.cfg
"$binary" ann.cfg >"$work/log" 2>&1 &
pid=$!
poll visible_window '^Velkard' || fail "the main window did not show"
main=$(visible_window '^Velkard')
click_in "$main" 10 300
poll title_is "Velkard - ann.cfg" || fail "no 'Velkard - ann.cfg' title"

# Uniform Colors, then "Hunter Green" (11) in the pants' group.
click_in "$main" 140 350
click_in "$main" 309 294

# Save as out.cfg.
click_in "$main" 178 20
poll visible_window '^Save Configuration File$' || fail "the save dialog did not show"
dialog=$(visible_window '^Save Configuration File$')
click_in "$dialog" 89 40
xdotool key ctrl+a
xdotool type --delay 20 out.cfg
click_in "$dialog" 208 40
poll title_is "Velkard - out.cfg" || fail "title is '$(xdotool getwindowname "$main")', not 'Velkard - out.cfg'"
poll test -s out.cfg || fail "out.cfg was not written"

expected=$(printf '%s\r\n' '// my autoexec' 'name "Big Ann"; color 4 6' 'bind f "toggle r_fullbright"' 'color 4 11')
[ "$(cat out.cfg)" = "$expected" ] || fail "out.cfg holds: $(tr '\r\n' '|' <out.cfg)"

kill -0 "$pid" 2>/dev/null || fail "the program ended on its own: $(cat "$work/log")"
echo "fileshown: ok"
