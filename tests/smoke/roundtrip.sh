# A user's round trip in the real program on Xvfb, driven with xdotool:
# type 'Ann' as nickname, bind 'w' to "Move Forwards", Save as mine.cfg;
# then New, Open mine.cfg and Save it again as back.cfg, which must hold the
# same bytes. After the first Save the toolbar's Open is cancelled: a Save
# as again.cfg holds the same bytes still. Controls are found by their
# place inside the window.
#   bash roundtrip.sh <velkard-binary> <build-dir> <source-dir>
set -euo pipefail

source "$(dirname "$0")/common.bash"
on_own_display "$@"

binary=$(readlink -f "$1")
work=$(mktemp -d)

cd "$work"
start_main "New File"

# Player Data: the nickname.
click_in "$main" 304 146
xdotool type --delay 20 Ann

# Key Configurations (the last tab): key 'w', "Move Forwards", Commit.
click_in "$main" 380 350
click_in "$main" 120 188
xdotool type --delay 20 w
click_in "$main" 348 103
click_in "$main" 463 148

use_dialog 178 "Save Configuration File" mine.cfg
poll test -s mine.cfg || fail "mine.cfg was not written"

lines=$(wc -l <mine.cfg)
[ "$(grep -c $'\r$' mine.cfg)" -eq "$lines" ] || fail "not every line of mine.cfg ends in CR LF"
[ "$(sed -n 48p mine.cfg)" = $'name Ann\r' ] || fail "line 47 is '$(sed -n 48p mine.cfg)', not 'name Ann'"
last=$(tail -n 1 mine.cfg | tr -d '\r')
[ "$last" = "BIND w +forward" ] || fail "the last line is '$last', not 'BIND w +forward'"

# The toolbar's Open, cancelled, changes nothing: the nickname typed stays.
click_in "$main" 106 20
poll visible_window '^Open Configuration File$' || fail "the open dialog did not show"
click_in "$(visible_window '^Open Configuration File$')" 281 40   # Cancel
use_dialog 178 "Save Configuration File" again.cfg
poll test -s again.cfg || fail "again.cfg was not written"
cmp -s mine.cfg again.cfg || fail "the toolbar's Open, cancelled, changed the lines: $(diff <(tr -d '\r' <mine.cfg) <(tr -d '\r' <again.cfg) | head -5)"

# New, then the saved file back through the open dialog, then out again.
click_in "$main" 34 20
use_dialog 106 "Open Configuration File" mine.cfg
use_dialog 178 "Save Configuration File" back.cfg
poll test -s back.cfg || fail "back.cfg was not written"
cmp -s mine.cfg back.cfg || fail "the file opened again differs from the one saved"

kill -0 "$pid" 2>/dev/null || fail "the program ended on its own: $(cat "$work/log")"
echo "roundtrip: ok"
