#!/usr/bin/env bash
# Installs the outlined Material Icons font, which the stored icon codes name and Debian does not package
# (fonts-material-design-icons-iconfont holds only the filled one). Taken from the npm registry.
set -euo pipefail
version=1.13.14
target=/usr/local/share/fonts/brixo
[ -f "$target/material-icons-outlined.woff2" ] && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
# A machine may carry its own Node.js with npm; Debian's npm is installed only where none is found.
if ! command -v npm >/dev/null; then
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends npm
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
(cd "$work" && npm pack --silent "material-icons@$version" >/dev/null && tar xzf "material-icons-$version.tgz")
"${sudo_cmd[@]}" mkdir -p "$target"
"${sudo_cmd[@]}" cp "$work/package/iconfont/material-icons-outlined.woff2" "$work/package/LICENSE" "$target/"
"${sudo_cmd[@]}" fc-cache -f "$target" >/dev/null
