# Installs into a temporary prefix and starts the installed program from
# elsewhere: it must find its data files relative to itself.
#   bash install.sh <velkard-binary> <build-dir> <source-dir>
set -euo pipefail
build=$2
source=$3

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

for f in bin/velkard share/velkard/default.fil share/velkard/dscrptn.txt \
         share/applications/io.github.velkard.Velkard.desktop \
         share/metainfo/io.github.velkard.Velkard.metainfo.xml \
         share/icons/hicolor/scalable/apps/io.github.velkard.Velkard.svg; do
  [ -e "$prefix/$f" ] || { echo "install: $f was not installed" >&2; exit 1; }
done
for size in 16 22 24 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/io.github.velkard.Velkard.png
  [ -e "$icon" ] || { echo "install: no ${size}x${size} icon" >&2; exit 1; }
done

# Lintian's overrides belong to the Debian package, not to an install.
[ ! -e "$prefix/share/lintian" ] || { echo "install: share/lintian was installed" >&2; exit 1; }

bash "$source/packaging/check-start" "$prefix/bin/velkard"
