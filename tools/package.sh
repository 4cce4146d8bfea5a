#!/usr/bin/env bash
# Builds the release game and its Debian package (build-pkg/mirrowen_VERSION_ARCH.deb), and the
# leaderboard server's (build-pkg/mirrowen-leaderboard_VERSION_ARCH.deb).
# Install it with: sudo apt-get install ./build-pkg/mirrowen_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
cmake -S . -B build-pkg -DCMAKE_BUILD_TYPE=Release -DMIRROWEN_TESTS=OFF -DMIRROWEN_BENCH=OFF -DMIRROWEN_SERVER=OFF
cmake --build build-pkg -j"$(nproc)" --target mirrowen desktop_files
(cd build-pkg && cpack -G DEB)
# The leaderboard server's own package, beside the game's.
cmake -S . -B build-pkg-server -DCMAKE_BUILD_TYPE=Release -DMIRROWEN_TESTS=OFF -DMIRROWEN_BENCH=OFF
cmake --build build-pkg-server -j"$(nproc)" --target mirrowen-leaderboard server_man_page
bash packaging/server_deb.sh build-pkg-server build-pkg
ls build-pkg/*.deb
