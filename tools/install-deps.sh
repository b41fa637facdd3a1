#!/usr/bin/env bash
# Installs what building and testing Tandrel needs on Debian 12 (run as root).
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
packages=(
  build-essential cmake ninja-build mold clang-14 libclang-rt-14-dev clang-format-14 python3
  qt6-base-dev qt6-websockets-dev qcoro-qt6-dev qtkeychain-qt6-dev libbenchmark-dev
  locales
  # the application: Qt Quick with Controls (Material base style), Svg for the icons, Inter
  qt6-declarative-dev qt6-svg-dev qml6-module-qtqml qml6-module-qtqml-models
  qml6-module-qtqml-workerscript qml6-module-qtquick qml6-module-qtquick-controls
  qml6-module-qtquick-templates qml6-module-qtquick-layouts qml6-module-qtquick-window
  fonts-inter libfontconfig-dev
  # colour emoji in messages and names (Qt draws its bitmap glyphs)
  fonts-noto-color-emoji
  # screenshots under a virtual X server
  xvfb xauth
)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
# Tests run under a non-English locale so that locale-dependent formatting shows up.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
  grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' >> /etc/locale.gen
  locale-gen >/dev/null
fi
