#!/usr/bin/env bash
# Builds the game in Release and makes its Debian package, build/release/snowpaint_<version>_<arch>.deb.
# Pass --install to install it as well (through apt, so its dependencies come along); the game
# then starts from the desktop's menu or as `snowpaint` (/usr/games). Removing the package
# (`sudo apt remove snowpaint`) leaves the player's data in ~/.local/share/snowpaint.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
dir="$root/build/release"
cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DSNOWPAINT_TESTS=OFF -DSNOWPAINT_BENCH=OFF >/dev/null
cmake --build "$dir" -j "$(nproc)"
(cd "$dir" && cpack -G DEB -B "$dir" >/dev/null)
deb="$(ls -t "$dir"/snowpaint_*.deb | head -1)"
echo "Package: $deb"
if [ "${1:-}" = "--install" ]; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get install -y "$deb"
else
  echo "Install it with: sudo apt install $deb"
fi
