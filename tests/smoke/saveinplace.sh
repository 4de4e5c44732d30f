# Saving as desktop editors save, in the real program on Xvfb with the
# desktop's keys: a new configuration's Ctrl+S shows the Save dialog in the
# game folder of the home directory with autoexec.cfg proposed, and Enter
# saves it there; an edit marks the caption, Ctrl+S writes the file in
# place and the mark goes; Ctrl+Shift+S shows the dialog, Escape closes it.
# A screenshot of the marked caption goes to the build directory.
#   bash saveinplace.sh <velkard-binary> <build-dir> <source-dir>
set -euo pipefail

source "$(dirname "$0")/common.bash"
on_own_display "$@"

binary=$(readlink -f "$1")
build=$(readlink -f "$2")
work=$(mktemp -d)
cd "$work"
mkdir -p "$HOME/.quakespasm/id1"
saved=$HOME/.quakespasm/id1/autoexec.cfg
dialog_shown() { visible_window '^Save Configuration File$'; }

start_main "New File"
# The nickname field.
click_in "$main" 304 146
xdotool type --delay 20 Ann
poll title_is "Velkard - New File*" || fail "an edit left the caption '$(xdotool getwindowname "$main")'"

xdotool key ctrl+s
poll dialog_shown || fail "a new configuration's Ctrl+S showed no Save dialog"
dialog=$(dialog_shown)
click_in "$dialog" 150 40 # the end of the file-name field, its text kept
xdotool key Return
poll title_is "Velkard - autoexec.cfg" || fail "Enter in the Save dialog: the caption is '$(xdotool getwindowname "$main")'"
grep -q $'^name Ann\r$' "$saved" || fail "the first save did not land in $saved"
dialog_shown >/dev/null && fail "the Save dialog stayed after Enter"

# The file is open: an edit marks it, Ctrl+S writes it in place.
click_in "$main" 304 146
xdotool type --delay 20 ie
poll title_is "Velkard - autoexec.cfg*" || fail "no mark after an edit of the open file"
import -window root "$build/smoke-saveinplace-marked.png"
xdotool key ctrl+s
poll title_is "Velkard - autoexec.cfg" || fail "Ctrl+S left the caption '$(xdotool getwindowname "$main")'"
grep -q $'^name Annie\r$' "$saved" || fail "Ctrl+S did not write $saved"
sleep 0.3
dialog_shown >/dev/null && fail "Ctrl+S of the open file showed the Save dialog"

xdotool key ctrl+shift+s
poll dialog_shown || fail "Ctrl+Shift+S showed no Save dialog"
xdotool key Escape
sleep 0.3
dialog_shown >/dev/null && fail "Escape did not close the Save dialog"

kill -0 "$pid" 2>/dev/null || fail "the program ended on its own: $(cat "$work/log")"
echo "saveinplace: ok"
