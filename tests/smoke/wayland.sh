# The real program on Wayland, in sway without a screen (its headless
# back end), the keys typed on a virtual keyboard (wtype): the main window,
# each dialog and each message box has the keyboard focus when it opens,
# also one dialog opened from another, and no window of the program is left
# asking for attention (what a late request to activate the main window
# becomes here; on a desktop with a keyboard it takes the keyboard instead).
#   bash wayland.sh <velkard-binary> <build-dir> <source-dir>
set -euo pipefail

source "$(dirname "$0")/common.bash"

binary=$(readlink -f "$1")
for tool in sway swaymsg jq wtype; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup installs it)"
done

work=$(mktemp -d)
runtime=$(mktemp -d)
compositor=
stop_compositor() {
  [ -z "$compositor" ] || { kill "$compositor" 2>/dev/null || true; wait "$compositor" 2>/dev/null || true; }
  rm -rf "$runtime"
}
trap 'status=$?; stop_compositor; (exit "$status"); cleanup' EXIT

# sway refuses to run as root; there it runs as nobody, in a runtime
# directory of its own, which root's programs reach all the same.
mkdir -m 700 "$work/client"
printf 'xwayland disable\noutput HEADLESS-1 resolution 1024x768\n' >"$runtime/sway.conf"
as=()
if [ "$(id -u)" = 0 ]; then
  chown -R nobody:nogroup "$runtime"
  as=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
env -i PATH="$PATH" HOME="$runtime" XDG_RUNTIME_DIR="$runtime" WLR_BACKENDS=headless \
  WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman "${as[@]}" sway -c "$runtime/sway.conf" >"$work/sway.log" 2>&1 &
compositor=$!
sockets_ready() { compgen -G "$runtime/wayland-[0-9]" && compgen -G "$runtime/sway-ipc.*.sock"; }
poll sockets_ready || fail "sway did not start: $(cat "$work/sway.log")"
WAYLAND_DISPLAY=$(compgen -G "$runtime/wayland-[0-9]" | head -n 1)
SWAYSOCK=$(compgen -G "$runtime/sway-ipc.*.sock" | head -n 1)
export WAYLAND_DISPLAY SWAYSOCK
unset DISPLAY

# The program's windows: whether each has the focus, whether it asks for
# attention, its caption.
windows() { swaymsg -t get_tree | jq -r '.. | objects | select(.pid? != null) | "\(.focused) \(.urgent) \(.name)"'; }
focused_is() { windows | grep -qxF "true false $1"; }
# The window captioned $1 has the keyboard and keeps it, and no window asks
# for attention, once a late request would have come in.
has_focus() {
  poll focused_is "$1" || fail "$2: '$1' has not the focus; the windows: $(windows | tr '\n' '|')"
  sleep 0.5
  focused_is "$1" && ! windows | grep -q '^[a-z]* true ' ||
    fail "$2: '$1' lost the focus or a window asks for attention: $(windows | tr '\n' '|')"
}
# Each wtype makes its virtual keyboard anew: the program is given a moment
# to take it before the keys, and to take them before it goes.
press() { wtype -s 300 "$@" -s 200; }
# Closes the window captioned $1 as its title bar would.
close() { swaymsg "[title=\"^$1\$\"] kill" >/dev/null; }

start() {
  env QT_QPA_PLATFORM=wayland XDG_RUNTIME_DIR="$work/client" "$@" >>"$work/log" 2>&1 &
  pid=$!
}
# Ended by SIGTERM, the program keeps a rescue copy of any change, which
# the next start would offer: each start here begins without one.
stop() {
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=
  rm -rf "$XDG_STATE_HOME/velkard"
}

mkdir "$work/games"
printf 'name Ann\r\n' >"$work/games/mine.cfg"
cd "$work/games"

start "$binary"
# The caption is set when the window is activated.
has_focus "Velkard - New File" "at start"

press -k F1
has_focus "About" "F1"
# Licensing/Legal: About gives way to it, and it keeps the keyboard.
press -k Tab -k space
has_focus "Licensing & Legal Information" "About's Licensing/Legal"
close "Licensing & Legal Information"
has_focus "Velkard - New File" "the licensing text closed"

# Escape closes a file dialog as its Cancel does; the close of its title
# bar too.
press -M ctrl -k o -m ctrl
has_focus "Open Configuration File" "Ctrl+O"
press -k Escape
has_focus "Velkard - New File" "the Open dialog closed by Escape"

press -M ctrl -k s -m ctrl
has_focus "Save Configuration File" "Ctrl+S"
close "Save Configuration File"
has_focus "Velkard - New File" "the Save dialog closed"

# Execution Commands: the last control of the Variable Speeds page, the one
# before the tab strip.
press -M shift -k Tab -m shift -k Right -k Right -M shift -k Tab -m shift -k space
has_focus "Execution Commands " "the Execution Commands button"
close "Execution Commands "

# The pop-up menu's fourth item.
press -M shift -k F10 -m shift -k Down -k Down -k Down -k Down -k Return
has_focus "Check for the game" "the menu's Check for the game"
close "Check for the game"

# A change on the Player Data page (its host name), then New: the question.
# The keys start from Execution Commands, where the focus came back.
press -k Tab -k Left -k Left -M shift -k Tab -m shift -k a
press -M ctrl -k n -m ctrl
has_focus "Velkard" "New with a change"
close "Velkard"
has_focus "Velkard - New File*" "the question cancelled"

# Open of a file with the change unsaved: the question over the Open
# dialog, whose Save (its default, Enter) has the Open dialog give way to
# the Save dialog.
press -M ctrl -k o -m ctrl
has_focus "Open Configuration File" "Ctrl+O"
press -k m -k i -k n -k e -k period -k c -k f -k g -k Tab -k space
has_focus "Velkard" "Open with a change"
press -k Return
has_focus "Save Configuration File" "the question's Save"
stop

# The Information box of a file given at start that cannot be opened.
start "$binary" "$work/games/none.cfg"
has_focus "Information" "a missing file given at start"
close "Information"
has_focus "Velkard - none.cfg" "the Information box closed"
stop

# The missing-file notice: a copy of the program beside no data file.
mkdir "$work/bin" "$work/data"
cp "$binary" "$work/bin/velkard"
start env XDG_DATA_HOME="$work/data" XDG_DATA_DIRS="$work/data" "$work/bin/velkard"
has_focus "Missing a file!" "a data file missing at start"
stop
echo "wayland: ok"
