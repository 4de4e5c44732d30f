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

# Hostile names and lines: no control character reaches the terminal, each
# is escaped as a compiler does (a title-setting OSC, a screen-clearing CSI,
# a CR over the prefix, a C1 CSI in a name); compared byte for byte.
hostile=$(printf 'a\e[2Jb\rc\xc2\x9b.cfg')
printf 'FOV\x7f 1\r\nbind j "+jump;+attack\e]0;x\a"\r\n' >"$hostile"
run --check --engine=quakespasm "$hostile" "$(printf 'gone\e]0;t\a.cfg')"
expect_status 2 "hostile names and lines"
cmp -s out <(printf '%s\n' \
  'a\x1b[2Jb\rc\xc2\x9b.cfg:1:1: warning: unknown command "FOV\x7f": the game has no command or variable of that name, and this file no alias' \
  'a\x1b[2Jb\rc\xc2\x9b.cfg:2:8: warning: this key will not let go on release: the game runs "-" with the whole rest of the text ("-jump;+attack\x1b]0;x\x07 106"), so only "+jump" lets go' \
  'a\x1b[2Jb\rc\xc2\x9b.cfg:2:8: note: hold several actions on one key with an alias pair: alias +vk_j "+jump;+attack\x1b]0;x"; alias -vk_j "-jump;-attack"; BIND j +vk_j' \
  'a\x1b[2Jb\rc\xc2\x9b.cfg:2:26: warning: unknown command "x": the game has no command or variable of that name, and this file no alias' \
  'a\x1b[2Jb\rc\xc2\x9b.cfg: 0 errors, 3 warnings (Quakespasm)') \
  || fail "hostile lines: $(cat -A out)"
[ "$err" = 'velkard: gone\x1b]0;t\x07.cfg: No such file or directory' ] || fail "a hostile name's error: $(cat -A err)"
if LC_ALL=C grep -q $'[\x01-\x09\x0b-\x1f\x7f]' out err; then fail "a control character reached the output"; fi

# Read up to the first NUL, or the first 4 MiB, in bounded memory: a 3 GB
# sparse file (all NULs) is an empty text. Under the smallest limit on the
# address space that a small file's check fits in, a file whose 4 MiB do
# not fit gets a message and status 2, and the file after it is checked.
truncate -s 3G sparse.cfg
head -c 4194000 /dev/zero | tr '\0' x >hungry.cfg
limit=
# A sanitizer's own memory does not fit a limit on the address space.
grep -q __asan_init "$binary" && kib_end=0 || kib_end=300000
# The check must have run: a library that cannot start under the limit
# (libgomp, below Qt) ends with status 1 too, saying nothing of the file.
for kib in $(seq 30000 1024 $kib_end); do
  if (ulimit -v "$kib"; env -u DISPLAY -u WAYLAND_DISPLAY "$binary" --check --engine=quakespasm found.cfg >probe 2>&1
      [ $? = 1 ] && grep -q '^found.cfg:2:1: error: unknown command "FOV"' probe); then
    limit=$kib
    break
  fi
done
if [ -n "$limit" ]; then
  ( ulimit -v "$limit"
    run --check --engine=quakespasm sparse.cfg
    expect_status 0 "a sparse file of 3 GB"; [ -z "$out$err" ] || fail "a sparse file: $out $err"
    run --check --engine=quakespasm hungry.cfg found.cfg
    expect_status 2 "a file too large for the memory"
    [ "$err" = 'velkard: hungry.cfg: Cannot allocate memory' ] || fail "out of memory: $err"
    grep -q '^found.cfg:2:1: error: unknown command "FOV"' out || fail "the file after it was not checked: $out" )
else
  echo "check: no limit on the address space lets a check run here (a sanitizer's shadow memory); not checked"
fi
rm -f sparse.cfg hungry.cfg probe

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
