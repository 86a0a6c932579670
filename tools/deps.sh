#!/usr/bin/env bash
# Installs the Debian packages the build needs, and only those that are missing.
set -euo pipefail

packages=(g++ cmake ninja-build pkg-config lld  # lld: links the test programs in a fraction of the time
          qt6-base-dev libqt6opengl6-dev libqt6svg6 qt6-svg-dev libgl-dev
          libgtest-dev libgmock-dev libbenchmark-dev
          fonts-dejavu-core unrtf
          xvfb xauth libgl1-mesa-dri  # the viewer's OpenGL tests run under Xvfb on Mesa
          openbox libxcb1-dev         # a few journeys run again under a small window manager; the
                                      # tests talk to the display and its manager through xcb
          python3-ezdxf)              # the DXF tests read the drawings with ezdxf
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    as_root=()
else
    as_root=(sudo)
fi
"${as_root[@]}" apt-get update -q
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
