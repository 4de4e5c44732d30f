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

cd "$work"
printf '// my autoexec\nname "Big Ann"; color 4 6\nbind f "toggle r_fullbright"\n' >ann.cfg
start_main ann.cfg ann.cfg

# Uniform Colors, then "Hunter Green" (11) in the pants' group.
click_in "$main" 140 350
click_in "$main" 309 294

use_dialog 178 "Save Configuration File" out.cfg
poll test -s out.cfg || fail "out.cfg was not written"

expected=$(printf '%s\r\n' '// my autoexec' 'name "Big Ann"; color 4 6' 'bind f "toggle r_fullbright"' 'color 4 11')
[ "$(cat out.cfg)" = "$expected" ] || fail "out.cfg holds: $(tr '\r\n' '|' <out.cfg)"

kill -0 "$pid" 2>/dev/null || fail "the program ended on its own: $(cat "$work/log")"
echo "fileshown: ok"
