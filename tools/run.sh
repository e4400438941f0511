#!/usr/bin/env bash
# Installs what is needed, builds, installs the plug-in and the factory
# resource library under the mapped C: drive, and starts the stand-in host.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/tools/install-deps.sh"
bash "$root/tools/build.sh" "$root/build/app" Release -DGLIMRA_BUILD_TESTS=OFF -DGLIMRA_BUILD_BENCH=OFF
drive="${GLIMRA_DRIVE_C:-${XDG_DATA_HOME:-$HOME/.local/share}/glimra/drive_c}"
mkdir -p "$drive/Vorta/Glimra3/DLL"
cp "$root/build/app/bin/"Glimra*.so "$drive/Vorta/Glimra3/DLL/"
if ls "$root/build/app/resources/"QX*.dll >/dev/null 2>&1; then
  cp "$root/build/app/resources/"QX*.dll "$drive/Vorta/Glimra3/DLL/"
fi
sample="$root/resources/samples/welcome.svg"
if [ -f "$sample" ]; then
  exec "$root/build/app/bin/drawhost" "$sample"
else
  exec "$root/build/app/bin/drawhost"
fi
