#!/usr/bin/env bash
# Builds the release game and its Debian package (build-pkg/mirrowen_VERSION_ARCH.deb).
# Install it with: sudo apt-get install ./build-pkg/mirrowen_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
cmake -S . -B build-pkg -DCMAKE_BUILD_TYPE=Release -DMIRROWEN_TESTS=OFF -DMIRROWEN_BENCH=OFF -DMIRROWEN_SERVER=OFF
cmake --build build-pkg -j"$(nproc)" --target mirrowen desktop_files
(cd build-pkg && cpack -G DEB)
ls build-pkg/*.deb
