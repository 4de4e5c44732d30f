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

# Qt's print support comes with the printing module, loaded by the first
# print, not at start.
! grep -q 'libQt6PrintSupport\|velkard-print' "/proc/$pid/maps" || fail "printing is loaded at start"

# What the window manager is given: the icon in the sizes a window manager
# shows, 16 to 64 pixels (set just after the first frame; the larger ones
# are the launchers', from the icon theme), and the window class that the
# desktop entry names, which lets a dock match the window to its launcher.
icon_sizes() {
  xprop -len 4000000 -id "$main" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | sort -u | tr '\n' ' '
}
has_every_icon_size() {
  local icons
  icons=$(icon_sizes)
  for size in 16 22 24 32 48 64; do
    [[ $icons == *"Icon ($size x $size)"* ]] || return 1
  done
  for size in 128 256; do
    [[ $icons != *"Icon ($size x $size)"* ]] || return 1
  done
}
poll has_every_icon_size || fail "the window icon lacks sizes (has: $(icon_sizes))"
class=$(xprop -id "$main" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p')
entry_class=$(sed -n 's/^StartupWMClass=//p' "$3/packaging/io.github.velkard.Velkard.desktop")
[ -n "$class" ] && [ "$class" = "$entry_class" ] ||
  fail "window class '$class' is not the desktop entry's StartupWMClass '$entry_class'"

import -window root "$shot"
[ -s "$shot" ] || fail "no screenshot"

# The Exit button on the toolbar, at 440, 4; 69 by 33.
xdotool mousemove --sync $((X + 474)) $((Y + 20)) click 1

ends_with_status_0 "Exit"
echo "startup: ok, screenshot in $shot"
