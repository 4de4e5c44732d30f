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
# A clean file: only the note that names the engine chosen for it, which
# does not count.
run --check clean.cfg
expect_status 0 "a clean file"
[ -z "$err" ] && [ "$(wc -l <out)" = 1 ] && grep -q '^clean.cfg:1:1: note: checked as Quakespasm reads it' out \
  || fail "a clean file printed: $out $err"
run --check --engine=quakespasm clean.cfg
expect_status 0 "a clean file, the engine given"
[ -z "$out$err" ] || fail "a clean file printed: $out $err"

run --check --engine=current found.cfg clean.cfg
expect_status 1 "a file with findings"
[ "$out" = "$(printf '%s\n%s' 'found.cfg:2:1: error: unknown command "FOV": the game matches a variable'"'"'s name only as spelt; did you mean "fov"?' \
  'found.cfg: 1 error, 0 warnings (Quakespasm)')" ] \
  || fail "the finding is not in the compilers' form: $out"
[ -z "$err" ] || fail "findings went to standard error: $err"

# A file far over the window's 32758 bytes is checked whole; in the 1999
# release's rules a file of 8192 bytes or more is an error on line 1.
for _ in $(seq 2000); do printf 'fov 90\r\n'; done >big.cfg
printf 'fvo 90\r\n' >>big.cfg
run --check --engine=current big.cfg
expect_status 1 "a large file"
[ "$(head -n 1 out)" = 'big.cfg:2001:1: warning: unknown command "fvo": the game has no command or variable of that name, and this file no alias' ] \
  || fail "a large file: $out"
run --check --engine=original big.cfg
expect_status 1 "a large file, original"
grep -q '^big.cfg:1:1: error: the file holds 16008 bytes' out || fail "no overflow error: $out"
run --check --engine original clean.cfg
expect_status 0 "--engine original, clean"

# A file name's own bytes, and the note on config.cfg.
mkdir -p "$(printf 'caf\xe9')"
cp found.cfg "$(printf 'caf\xe9/config.cfg')"
run --check --engine=current "$(printf 'caf\xe9/config.cfg')"
expect_status 1 "config.cfg"
head -n 1 out | cmp -s - <(printf 'caf\xe9/config.cfg:1:1: note: the game rewrites config.cfg when it quits, from its own bindings and saved variables: keep your own lines in autoexec.cfg\n') \
  || fail "the config.cfg note or the name's bytes: $out"

# Unreadable files: status 2, the reason, and the other files still checked.
run --check --engine=current missing.cfg found.cfg .
expect_status 2 "a missing file"
[ "$err" = "$(printf 'velkard: missing.cfg: No such file or directory\nvelkard: .: Is a directory')" ] || fail "unreadable files: $err"
[ "$(wc -l <out)" = 2 ] || fail "the readable file was not checked: $out"

# Bad usage: status 2, the reason and the usage on standard error.
for args in "--check" "--check --engine=quake2 clean.cfg" "--engine=original clean.cfg"; do
  # shellcheck disable=SC2086
  run $args
  expect_status 2 "velkard $args"
  [ -z "$out" ] || fail "velkard $args wrote to standard output"
  grep -q '^velkard: ' err && grep -q '^Usage: velkard' err || fail "velkard $args: no reason or usage: $err"
done

run --help
grep -q -- '--check' out && grep -q -- '--engine <NAME>' out && grep -q 'darkplaces' out \
  || fail "--help does not list --check, --engine and the engines"
# An unknown engine is refused with the list of those there are.
run --check --engine=quake2 clean.cfg
grep -q "ironwail, vkquake" err || fail "an unknown engine does not list the engines: $err"
echo "check: ok"
