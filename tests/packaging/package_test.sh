#!/usr/bin/env bash
# The Debian package, end to end without installing it system-wide: make it with cpack, unpack
# it into a scratch root, play one level headless with the unpacked program (and show that it
# reads the unpacked content, not the source tree), then check the desktop entry, the AppStream
# file and the whole package with their validators.
#
#   package_test.sh BUILD_DIR
set -euo pipefail
build="$(cd "$1" && pwd)"
scratch="$(mktemp -d "$build/package-test.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

echo "== cpack"
(cd "$build" && cpack -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1) || { cat "$scratch/cpack.log"; fail "cpack"; }
deb="$(ls "$scratch"/out/snowpaint_*.deb)"
dpkg-deb -x "$deb" "$scratch/root"
depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
for library in libsdl2 libpng16 libfreetype6 libjpeg62-turbo libstdc++6; do
  [[ "$depends" == *"$library"* ]] || fail "the package does not depend on $library"
done

root="$scratch/root"
program="$root/usr/games/snowpaint"
[ -x "$program" ] || fail "no program at usr/games/snowpaint"
for file in usr/share/snowpaint/assets/Resources/Config.json usr/share/man/man6/snowpaint.6.gz \
            usr/share/doc/snowpaint/copyright usr/share/doc/snowpaint/changelog.gz \
            usr/share/snowpaint/screenshots/playing.png; do
  [ -f "$root/$file" ] || fail "missing $file"
done
for size in 16 24 32 48 64 128 256; do
  [ -f "$root/usr/share/icons/hicolor/${size}x${size}/apps/snowpaint.png" ] || fail "no ${size}px icon"
done
[ ! -e "$root/usr/share/snowpaint/assets/drawings/src" ] || fail "drawing sources were packaged"
zcat "$root/usr/share/man/man6/snowpaint.6.gz" | grep -q -- "autoplay" || fail "the manual page lacks the flags"

echo "== one level from the unpacked program"
unset SNOWPAINT_ASSETS SNOWPAINT_DATA_DIR
"$program" --headless --autoplay 1 --data-dir "$scratch/data" >"$scratch/play.log" 2>&1 ||
  { cat "$scratch/play.log"; fail "the unpacked program did not complete a level"; }
grep -q "autoplay completed 1 levels" "$scratch/play.log" || { cat "$scratch/play.log"; fail "no completion"; }
# Without its unpacked settings the program must refuse to start: it reads them, not the source tree's.
mv "$root/usr/share/snowpaint/assets/Resources/Config.json" "$scratch/Config.json"
if "$program" --headless --frames 2 --data-dir "$scratch/data2" >"$scratch/missing.log" 2>&1; then
  fail "the unpacked program started without its Config.json: it reads content from elsewhere"
fi
grep -q "$root/usr/share/snowpaint/assets" "$scratch/missing.log" ||
  { cat "$scratch/missing.log"; fail "the error does not name the unpacked content folder"; }
mv "$scratch/Config.json" "$root/usr/share/snowpaint/assets/Resources/Config.json"

echo "== validators"
desktop-file-validate "$root"/usr/share/applications/*.desktop
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml
lintian --tag-display-limit 0 "$deb" >"$scratch/lintian.log" 2>&1 || true
cat "$scratch/lintian.log"
if grep -q '^E:' "$scratch/lintian.log"; then fail "lintian reports errors"; fi
echo "package ok: $(basename "$deb")"
