#!/usr/bin/env bash
# Runs every test of a configured preset through ctest. Tests labelled "display" need an X
# server: without one, they run under a virtual display (Xvfb).
set -euo pipefail
preset="${1:-ci}"
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
  exec xvfb-run -a -s "-screen 0 1280x720x24" ctest --preset "$preset" -j "$(nproc)"
fi
exec ctest --preset "$preset" -j "$(nproc)"
