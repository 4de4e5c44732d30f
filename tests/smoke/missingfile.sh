# The missing-file notice under a window manager, on Xvfb: started where
# default.fil cannot be found, the program shows the notice transient for
# its main window and in front of it, and it stays in front when the main
# window is clicked; its Ok button hides it.
#   bash missingfile.sh <velkard-binary> <build-dir> <source-dir>
set -euo pipefail

source "$(dirname "$0")/common.bash"
on_own_display "$@"

binary=$(readlink -f "$1")
work=$(mktemp -d)
wm=
stop_wm() { [ -z "$wm" ] || { kill "$wm" 2>/dev/null || true; wait "$wm" 2>/dev/null || true; }; }
trap 'status=$?; stop_wm; (exit "$status"); cleanup' EXIT

command -v openbox >/dev/null || fail "openbox is missing (scripts/setup installs it)"
# Ready once it runs its start-up command, which it does when it manages
# windows. The supporting-WM property on the root window is set at the
# start of its own start-up: a window mapped before the rest of it is done
# can stay unmapped and unmanaged (seen in about 1 run in 100 in parallel).
openbox --sm-disable --startup "touch '$work/wm-ready'" >"$work/wm.log" 2>&1 &
wm=$!
wm_ready() { [ -e "$work/wm-ready" ]; }
poll wm_ready || fail "the window manager did not start"

# A copy of the program beside dscrptn.txt only, with empty data
# directories: default.fil is found nowhere.
mkdir "$work/bin" "$work/data"
cp "$binary" "$work/bin/velkard"
cp "$2/bin/dscrptn.txt" "$work/bin/"
XDG_DATA_HOME=$work/data XDG_DATA_DIRS=$work/data "$work/bin/velkard" >"$work/log" 2>&1 &
pid=$!
poll visible_window '^Missing a file!$' || fail "no missing-file notice"
poll visible_window '^Velkard' || fail "no main window"
notice=$(visible_window '^Missing a file!$')
main=$(visible_window '^Velkard')

transient=$(xprop -id "$notice" WM_TRANSIENT_FOR | grep -o '0x[0-9a-f]*$' || true)
[ -n "$transient" ] && [ $((transient)) = "$main" ] || fail "the notice is transient for '$transient', not the main window $main"

# The window manager's stacking list runs from the bottom up.
notice_on_top() {
  local stacking
  stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | grep -o '0x[0-9a-f]*' | while read -r w; do echo $((w)); done)
  local below=${stacking%%"$notice"*}
  [[ $stacking == *"$notice"* && $below == *"$main"* ]]
}
poll notice_on_top || fail "the notice is behind the main window"

# A click into the main window, beside the notice, activates it; the notice
# stays in front.
click_in "$main" 400 200
sleep 0.3
notice_on_top || fail "a click into the main window put the notice behind it"

click_in "$notice" 168 115
notice_hidden() { ! visible_window '^Missing a file!$'; }
poll notice_hidden || fail "Ok did not hide the notice"
echo "missingfile: ok"
