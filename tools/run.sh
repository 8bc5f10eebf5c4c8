#!/usr/bin/env bash
# Sets everything up, builds the simulator and its resource tree, and runs it.
# Without a display it runs under a virtual X server and saves a screenshot.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

tools/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DLUMGUI_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)"

echo "The simulator starts with the language dialog and the wizard, then shows the live view; a right click opens its menu and the main menu. Closing the window ends it."
cd build/bin
if [[ -n "${DISPLAY:-}" ]]; then
  exec ./nvrsim
fi

# No display: run under Xvfb, leave the language dialog and the wizard
# (Cancel, Cancel, Yes to leaving), answer the disk question with Escape,
# save what the screen shows, then close the window.
source "$top/tools/xvfb.sh"
start_xvfb
./nvrsim &
sim=$!
sleep "${LUMGUI_SCREENSHOT_DELAY:-5}"
if ! kill -0 "$sim" 2>/dev/null; then
  status=0
  wait "$sim" || status=$?
  echo "The simulator ended with status $status before a screenshot was taken."
  exit "$status"
fi
window=$(xdotool search --name '^LumGUI$' 2>/dev/null | head -n 1 || true)
if [[ -n "$window" ]]; then
  for point in "708 472" "708 472" "463 421"; do
    xdotool mousemove --window "$window" $point click 1 2>/dev/null
    sleep "${LUMGUI_STEP_DELAY:-3}"
  done
  xdotool key --window "$window" Escape 2>/dev/null
  sleep 1
fi
if [[ -x "$top/build/bin/xshot" ]]; then
  "$top/build/bin/xshot" "$top/build/screenshot.png" && echo "Screenshot saved to build/screenshot.png"
else
  echo "The screenshot tool (build/bin/xshot) is not built; no screenshot saved."
fi
if [[ -n "$window" ]]; then
  xdotool windowclose "$window"
else
  kill "$sim"
fi
wait "$sim" || true
