#!/usr/bin/env bash
# Fails on an include that reaches up the layers: a file of src/LAYER/ or
# tests/LAYER/ may include "OTHER/Name.h" only for a layer OTHER below its
# own, and nothing through "../". The layers come lowest first, those of
# one level in one argument (as src/CMakeLists.txt builds them):
#
#   tests/layers/check-includes.sh SOURCE_DIR "platform game" document ...
#   tests/layers/check-includes.sh --self-test "platform game" document ...
#
# The build already refuses such an include where the file is compiled
# (each layer's include root holds its own folder alone); this finds it in
# any file, compiled or not, whatever a library links.
set -euo pipefail

# Prints each include that reaches up, as FILE:LINE: ...; fails if any.
check() {
  local root=$1
  shift
  declare -A level=()
  local n=0 group layer
  for group in "$@"; do
    for layer in $group; do level[$layer]=$n; done
    n=$((n + 1))
  done
  local found=0 own dir hit file rest line text other
  for own in "${!level[@]}"; do
    for dir in "$root/src/$own" "$root/tests/$own"; do
      [ -d "$dir" ] || continue
      while IFS= read -r hit; do
        file=${hit%%:*}
        rest=${hit#*:}
        line=${rest%%:*}
        text=${rest#*:}
        other=$(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^/"]*\)\/.*/\1/p' <<<"$text")
        if [[ $other == .. ]]; then
          echo "${file#"$root"/}:$line: includes through ../, past the layers: $text"
          found=1
        elif [ -n "$other" ] && [ -n "${level[$other]+set}" ] && [ "$other" != "$own" ] \
          && [ "${level[$other]}" -ge "${level[$own]}" ]; then
          echo "${file#"$root"/}:$line: $own includes $other, which is not below it: $text"
          found=1
        fi
      done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' --include='*.h' --include='*.cpp' "$dir" || true)
    done
  done
  return $found
}

if [ "${1:-}" = --self-test ]; then
  # A tree with one include of each kind: down, up, beside, and around.
  shift
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  mkdir -p "$tmp/src/document" "$tmp/src/rules" "$tmp/tests/text"
  printf '#include "document/Document.h"\n#include "platform/Directory.h"\n#include "ui_X.h"\n' \
    >"$tmp/src/document/Down.cpp"
  printf '#include "document/Document.h"\n#include "rules/SlotLines.h"\n' >"$tmp/src/document/Up.h"
  printf '#include "rules/KeyBinding.h"\n' >"$tmp/tests/text/tst_beside.cpp"
  printf '#include "../check/GameCheck.h"\n' >"$tmp/src/rules/Around.cpp"
  if out=$(check "$tmp" "$@"); then
    echo "self-test: no include was found reaching up" >&2
    exit 1
  fi
  echo "$out"
  if [ "$(wc -l <<<"$out")" -ne 3 ] || ! grep -q '^src/document/Up.h:2: ' <<<"$out" \
    || ! grep -q '^tests/text/tst_beside.cpp:1: ' <<<"$out" || ! grep -q '^src/rules/Around.cpp:1: ' <<<"$out"; then
    echo "self-test: expected exactly the three includes that reach up or around" >&2
    exit 1
  fi
  exit 0
fi

root=${1:?usage: check-includes.sh SOURCE_DIR LAYERS... | --self-test LAYERS...}
shift
check "$root" "$@"
