# A player's autoexec.cfg named at start, on the Game Settings page of the
# real program on Xvfb: shown and left, the page writes nothing; the
# sensitivity slider moved one step by a key from the 7 it shows writes
# "sensitivity 7.5" over the file's own line, and the field of view one step
# down from its 110 "fov 105", every other line kept. Controls are found by
# their place inside the window.
#   bash gamesettings.sh <velkard-binary> <build-dir> <source-dir>
set -euo pipefail

source "$(dirname "$0")/common.bash"
on_own_display "$@"

binary=$(readlink -f "$1")
work=$(mktemp -d)

cd "$work"
printf '// my autoexec\nname "Big Ann"; color 4 6\nsensitivity 7\nfov 110\nbind f "toggle r_fullbright"\n' \
  >autoexec.cfg
start_main autoexec.cfg autoexec.cfg
crlf() { sed 's/$/\r/' autoexec.cfg | sed "$@"; }

# The Settings tab, then Player Data again: nothing to save but the file.
click_in "$main" 470 350
click_in "$main" 40 350
use_dialog 178 "Save Configuration File" shown.cfg
poll test -s shown.cfg || fail "shown.cfg was not written"
[ "$(cat shown.cfg)" = "$(crlf -n p)" ] || fail "showing the page changed: $(tr '\r\n' '|' <shown.cfg)"

# The sensitivity field, then its slider before it: one step right, and
# the pause the slider waits before it writes.
click_in "$main" 470 350
click_in "$main" 186 79
xdotool key shift+Tab Right
sleep 1
use_dialog 178 "Save Configuration File" mouse.cfg
poll test -s mouse.cfg || fail "mouse.cfg was not written"
[ "$(cat mouse.cfg)" = "$(crlf 's/^sensitivity 7/sensitivity 7.5/')" ] \
  || fail "mouse.cfg holds: $(tr '\r\n' '|' <mouse.cfg)"

# The field of view's slider one step left; saved at once, it is written.
click_in "$main" 440 79
xdotool key shift+Tab Left
use_dialog 178 "Save Configuration File" view.cfg
poll test -s view.cfg || fail "view.cfg was not written"
[ "$(cat view.cfg)" = "$(crlf 's/^sensitivity 7/sensitivity 7.5/; s/^fov 110/fov 105/')" ] \
  || fail "view.cfg holds: $(tr '\r\n' '|' <view.cfg)"

kill -0 "$pid" 2>/dev/null || fail "the program ended on its own: $(cat "$work/log")"
echo "gamesettings: ok"
