#!/usr/bin/env bash
# Installs the outlined Material Icons font, which the stored icon codes name and Debian does not package
# (fonts-material-design-icons-iconfont holds only the filled one). Taken from the npm registry.
set -euo pipefail
version=1.13.14
target=/usr/local/share/fonts/brixo
[ -f "$target/material-icons-outlined.woff2" ] && exit 0

command -v npm >/dev/null || { echo "install-icon-fonts: npm is needed to fetch the icon font" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
(cd "$work" && npm pack --silent "material-icons@$version" >/dev/null && tar xzf "material-icons-$version.tgz")
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
"${sudo_cmd[@]}" mkdir -p "$target"
"${sudo_cmd[@]}" cp "$work/package/iconfont/material-icons-outlined.woff2" "$work/package/LICENSE" "$target/"
"${sudo_cmd[@]}" fc-cache -f "$target" >/dev/null
