# velkard --check from a terminal with no display: the output form, the
# exit statuses, and the errors of bad usage and unreadable files.
#   bash check.sh <velkard-binary> <build-dir> <source-dir>
set -euo pipefail

source "$(dirname "$0")/common.bash"

binary=$(readlink -f "$1")
work=$(mktemp -d)
cd "$work"

# Runs velkard with no display; sets status, and out and err to its output.
run() {
  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY "$binary" "$@" >out 2>err || status=$?
  out=$(cat out)
  err=$(cat err)
}
expect_status() { [ "$status" = "$1" ] || fail "$2: status $status, not $1 (out: $out; err: $err)"; }

printf 'name Ann\r\nbind w +forward\r\nBIND j +vk_j; alias +vk_j "+jump;+attack"; alias -vk_j "-jump;-attack"\r\n' >clean.cfg
printf 'fov 90\r\nFOV 110\r\n' >found.cfg
run --check clean.cfg
expect_status 0 "a clean file"
[ -z "$out$err" ] || fail "a clean file printed: $out $err"

run --check found.cfg clean.cfg
expect_status 1 "a file with findings"
[ "$out" = 'found.cfg:2:1: error: unknown command "FOV": the game matches a variable'"'"'s name only as spelt; did you mean "fov"?' ] \
  || fail "the finding is not in the compilers' form: $out"
[ -z "$err" ] || fail "findings went to standard error: $err"

# A file far over the window's 32758 bytes is checked whole; in the 1999
# release's rules a file of 8192 bytes or more is an error on line 1.
for _ in $(seq 2000); do printf 'fov 90\r\n'; done >big.cfg
printf 'fvo 90\r\n' >>big.cfg
run --check big.cfg
expect_status 1 "a large file"
[ "$out" = 'big.cfg:2001:1: warning: unknown command "fvo": the game has no command or variable of that name, and this file no alias' ] \
  || fail "a large file: $out"
run --check --engine=original big.cfg
expect_status 1 "a large file, original"
grep -q '^big.cfg:1:1: error: the file holds 16008 bytes' out || fail "no overflow error: $out"
run --check --engine original clean.cfg
expect_status 0 "--engine original, clean"

# A file name's own bytes, and the note on config.cfg.
mkdir -p "$(printf 'caf\xe9')"
cp found.cfg "$(printf 'caf\xe9/config.cfg')"
run --check "$(printf 'caf\xe9/config.cfg')"
expect_status 1 "config.cfg"
head -n 1 out | cmp -s - <(printf 'caf\xe9/config.cfg:1:1: note: the game rewrites config.cfg when it quits, from its own bindings and saved variables: keep your own lines in autoexec.cfg\n') \
  || fail "the config.cfg note or the name's bytes: $out"

# Unreadable files: status 2, the reason, and the other files still checked.
run --check missing.cfg found.cfg .
expect_status 2 "a missing file"
[ "$err" = "$(printf 'velkard: missing.cfg: No such file or directory\nvelkard: .: Is a directory')" ] || fail "unreadable files: $err"
[ "$(wc -l <out)" = 1 ] || fail "the readable file was not checked: $out"

# Hostile names and lines: no control character reaches the terminal, each
# is escaped as a compiler does (a title-setting OSC, a screen-clearing CSI,
# a CR over the prefix, a C1 CSI in a name); compared byte for byte.
hostile=$(printf 'a\e[2Jb\rc\xc2\x9b.cfg')
printf 'FOV\x7f 1\r\nbind j "+jump;+attack\e]0;x\a"\r\n' >"$hostile"
run --check "$hostile" "$(printf 'gone\e]0;t\a.cfg')"
expect_status 2 "hostile names and lines"
cmp -s out <(printf '%s\n' \
  'a\x1b[2Jb\rc\xc2\x9b.cfg:1:1: warning: unknown command "FOV\x7f": the game has no command or variable of that name, and this file no alias' \
  'a\x1b[2Jb\rc\xc2\x9b.cfg:2:8: warning: this key will not let go on release: the game runs "-" with the whole rest of the text ("-jump;+attack\x1b]0;x\x07 106"), so only "+jump" lets go' \
  'a\x1b[2Jb\rc\xc2\x9b.cfg:2:8: note: hold several actions on one key with an alias pair: alias +vk_j "+jump;+attack\x1b]0;x"; alias -vk_j "-jump;-attack"; BIND j +vk_j' \
  'a\x1b[2Jb\rc\xc2\x9b.cfg:2:26: warning: unknown command "x": the game has no command or variable of that name, and this file no alias') \
  || fail "hostile lines: $(cat -A out)"
[ "$err" = 'velkard: gone\x1b]0;t\x07.cfg: No such file or directory' ] || fail "a hostile name's error: $(cat -A err)"
if LC_ALL=C grep -q $'[\x01-\x09\x0b-\x1f\x7f]' out err; then fail "a control character reached the output"; fi

# Read up to the first NUL, or the first 4 MiB, in bounded memory: a 3 GB
# sparse file (all NULs) is an empty text. Under a limit on the address
# space that the plain check fits in but a file of 600,000 findings does
# not, that file gets a message and status 2, and the next is checked.
truncate -s 3G sparse.cfg
python3 -c "import sys; sys.stdout.write('FOV 1\r\n' * 599186)" >hungry.cfg
limit=150000 # KiB
if (ulimit -v $limit; env -u DISPLAY -u WAYLAND_DISPLAY "$binary" --check clean.cfg); then
  ( ulimit -v $limit; run --check sparse.cfg; expect_status 0 "a sparse file of 3 GB"; [ -z "$out$err" ] || fail "a sparse file: $out $err"
    run --check hungry.cfg found.cfg
    expect_status 2 "a file too large for the memory"
    [ "$err" = 'velkard: hungry.cfg: Cannot allocate memory' ] || fail "out of memory: $err"
    [ "$(wc -l <out)" = 1 ] || fail "the file after it was not checked: $out" )
else
  echo "check: a limit of $limit KiB on the address space is too small here (a sanitizer's shadow memory); not checked"
fi
rm -f sparse.cfg

# Bad usage: status 2, the reason and the usage on standard error.
for args in "--check" "--check --engine=quake2 clean.cfg" "--engine=original clean.cfg"; do
  # shellcheck disable=SC2086
  run $args
  expect_status 2 "velkard $args"
  [ -z "$out" ] || fail "velkard $args wrote to standard output"
  grep -q '^velkard: ' err && grep -q '^Usage: velkard' err || fail "velkard $args: no reason or usage: $err"
done

run --help
grep -q -- '--check' out && grep -q -- '--engine <original|current>' out || fail "--help does not list --check and --engine"
echo "check: ok"
