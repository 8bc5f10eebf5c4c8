#!/bin/bash
# Saves, for every offered language, the main menu, the live view's right-click
# menu and the first page of each main-menu entry, so a translator or tester
# can look at each language's screens side by side.
#
# Usage: tools/language_screens.sh [build dir] [output dir] [language positions...]
# A language is named by its position in the first-start language list
# (0 English, 1 Russian, ... 17 Thai). Runs under its own virtual X server.
set -euo pipefail
build=$(realpath "${1:-build}")
out=$(realpath -m "${2:-$build/language-screens}")
shift $(( $# > 2 ? 2 : $# )) || true
positions=("$@")
[[ ${#positions[@]} -eq 0 ]] && positions=($(seq 0 17))
mkdir -p "$out"
source "$(dirname "$0")/xvfb.sh"
start_xvfb

# Main-menu entries: name and position in the 1024 x 768 window.
entries=(playback:271,315 export:391,315 manual:511,315 disk:631,315 record:751,315
         camera:271,430 system:391,430 maintenance:511,430)

shot() { "$build/bin/xshot" "$out/$1.png"; }
click() { xdotool mousemove "${1%,*}" "${1#*,}" click "${2:-1}"; sleep 1.5; }

for position in "${positions[@]}"; do
  (cd "$build/bin" && exec ./nvrsim >/dev/null 2>&1) &
  pid=$!
  for _ in $(seq 50); do xdotool search --name LumGUI >/dev/null 2>&1 && break; sleep 0.2; done
  sleep 2
  xdotool windowfocus --sync "$(xdotool search --name LumGUI | head -1)"
  click 585,371                                   # the language list
  for _ in $(seq "$position"); do xdotool key Down; done
  xdotool key Return; sleep 0.8
  xdotool key Tab Return; sleep 1.5                # Next: the wizard
  xdotool key Escape; sleep 0.7; xdotool key Return; sleep 1.5   # leave it
  xdotool key Tab Return; sleep 1                  # no disk check
  tag=$(printf 'lang%02d' "$position")
  click 500,400 3; shot "$tag-rightmenu"; xdotool key Escape; sleep 0.5
  xdotool key super+m; sleep 1.2; shot "$tag-mainmenu"
  for entry in "${entries[@]}"; do
    click "${entry#*:}"; shot "$tag-${entry%%:*}"
    xdotool key Escape; sleep 0.8
    xdotool search --name LumGUI >/dev/null || break
    xdotool key super+m; sleep 1   # back to the main menu if the page closed to the live view
  done
  kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true
done
echo "screens in $out"
