#!/bin/bash
# Opens every page reachable from the main menu in each chosen language and
# saves a screenshot of each, so a person can look at every screen of the
# program in one sitting: every item of each main-menu entry's side menu,
# every tab of each page (Super+H steps through a page's tabs), the dialogs a
# page's buttons open where they are pages of their own, the playback page in
# each of its modes, and the live view's right-click menu, toolbar and PTZ
# panel. It drives the program with real X events (xdotool), each language
# under its own virtual X server, side by side; a few minutes in all.
#
# Usage: tools/page_screens.sh [build dir] [output dir] [language positions...]
#   build dir   a build tree holding bin/nvrsim and bin/xshot
#               (cmake --build <dir> --target nvrsim xshot); default build.
#               A release tree runs about twice as fast as a sanitized one.
#   output dir  where the PNGs go; default <build dir>/page-screens
#   positions   languages by their place in the first-start language list
#               (0 English, 1 Russian, ... 17 Thai); default 0 1
# SCREENS="live playback export manual disk record camera system maintenance"
# (any of them) limits the run to those parts, e.g. to look again at a page
# after a change.
# Screens are named <lang>-<menu>-<item>[-<dialog>][-tab<n>].png, lang being
# en, ru or langNN. Pages it could not reach, and why, are listed in
# <output dir>/unreached.txt; the script then exits 1.
set -euo pipefail
build=$(realpath "${1:-build}")
out=$(realpath -m "${2:-$build/page-screens}")
shift $(( $# > 2 ? 2 : $# )) || true
positions=("$@")
[[ ${#positions[@]} -eq 0 ]] && positions=(0 1)
for tool in "$build/bin/nvrsim" "$build/bin/xshot"; do
  [[ -x $tool ]] || { echo "missing $tool (build the nvrsim and xshot targets)" >&2; exit 2; }
done
mkdir -p "$out"
unreached="$out/unreached.txt"
: > "$unreached"
source "$(dirname "$0")/xvfb.sh"

# Main-menu entries: name and position in the 1024 x 768 window.
declare -A entry_at=([playback]=271,315 [export]=391,315 [manual]=511,315
  [disk]=631,315 [record]=751,315 [camera]=271,430 [system]=391,430
  [maintenance]=511,430)
# Each entry's side menu: item names and positions, the first item first (it
# is the page the entry opens with).
declare -A items=(
  [export]="video:128,88 event:128,132 picture:128,176"
  [manual]="record:128,88 snapshot:128,132 alarm:128,176 diagnosis:128,220"
  [disk]="info:128,88 advanced:128,132"
  [record]="schedule:110,96 encoding:110,148 advanced:110,200 holiday:110,252"
  [camera]="cameras:122,84 osd:122,134 image:122,184 ptz:122,234 motion:122,284
            privacy:122,334 tampering:122,384 videoloss:122,434 vca:122,484"
  [system]="display:100,68 network:100,118 alarm:100,168 rs232:100,218
            liveview:100,268 exception:100,318 user:100,368 hotspare:100,418"
  [maintenance]="sysinfo:128,88 log:128,132 config:128,176 upgrade:128,220
                 default:128,264 netdetect:128,308 hdd:128,352")
menus=(export manual disk record camera system maintenance)
# Dialogs opened from a page's first tab: "<menu>-<item> <name> <action>",
# the action a click point (x,y) or keys (key:<keys>).
dialogs=(
  "record-schedule edit 792,156"
  "record-holiday edit 900,148"
  "export-video search 800,716"
  "disk-info addnetdisk 446,716"
  "camera-motion linkage 728,189"
  "system-user rights 765,161"
  "system-user modify 837,161"
  "system-user add 827,740"
  "maintenance-log search 767,716"
)
# The playback mode menu's rows, under the mode button at 338,22.
modes=(event:320,94 tag:320,126 smart:320,158 files:320,190 picture:320,222 normal:320,62)

chosen() { [[ -z ${SCREENS:-} || " $SCREENS " == *" $1 "* ]]; }

pid=""
lang=""
position=0
work=""
xshot() { "$build/bin/xshot" "$1"; }
alive() { [[ -n $pid ]] && kill -0 "$pid" 2>/dev/null; }
miss() { echo "$lang $*" | tee -a "$unreached" >&2; }
now_ms() { local t=${EPOCHREALTIME/./}; echo $((t / 1000)); }

stop_program() {
  [[ -n $pid ]] || return 0
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=""
}

# Waits up to $1 ms for the screen to change from $work/before.png, then for
# it to stop changing; leaves it in $work/now.png. Returns 1 when nothing
# changed.
settle() {
  local deadline=$(( $(now_ms) + ${1:-3000} ))
  while :; do
    xshot "$work/now.png"
    cmp -s "$work/now.png" "$work/before.png" || break
    (( $(now_ms) >= deadline )) && return 1
    sleep 0.1
  done
  for _ in $(seq 20); do
    sleep 0.15
    cp "$work/now.png" "$work/prev.png"
    xshot "$work/now.png"
    cmp -s "$work/now.png" "$work/prev.png" && break
  done
  return 0
}
mark() { xshot "$work/before.png"; }
# Does an action (xdotool arguments) and waits for its screen.
act() { mark; xdotool "$@"; settle "${WAIT_MS:-3000}"; }
# The pointer is drawn into the frame: move it first, so that only what the
# click does counts as a change.
click() {
  xdotool mousemove "${1%,*}" "${1#*,}"
  sleep 0.15
  act click "${2:-1}"
}
key() { act key "$@"; }
save() { cp "$work/now.png" "$out/$1.png"; }
park_pointer() { xdotool mousemove 1020 760; sleep 0.15; }

# Starts the program and answers the start-up prompts: the language dialog
# (the language at $position), the wizard (left), the disk question (no).
start_program() {
  (cd "$build/bin" && exec ./nvrsim >"$work/nvrsim.log" 2>&1) &
  pid=$!
  local window=""
  for _ in $(seq 100); do
    window=$(xdotool search --name LumGUI 2>/dev/null | head -1) && [[ -n $window ]] && break
    sleep 0.1
  done
  [[ -n $window ]] || { miss "program: no window"; return 1; }
  xdotool windowfocus --sync "$window"
  mark; settle 2000 || true
  click 585,371 || true
  for _ in $(seq "$position"); do xdotool key Down; done
  key Return || true
  key Tab Return || true
  key Escape || true; key Return || true
  key Tab Return || true
  park_pointer
  xshot "$work/liveview.png"
  alive
}

# Back to the live view with nothing open: Escape until the screen is the
# live view as it was after start-up; starts the program again when that
# fails.
to_live_view() {
  for _ in $(seq 8); do
    alive || break
    park_pointer
    xshot "$work/now.png"
    cmp -s "$work/now.png" "$work/liveview.png" && return 0
    key Escape || true
  done
  if alive; then miss "no way back to the live view (after $1)"
  else miss "program ended (after $1)"; fi
  stop_program
  start_program || miss "program did not start again"
}

open_main_menu() { park_pointer; key super+m; }

# Saves the current screen, then each further tab until they come round
# again, and goes back to the first tab.
save_tabs() {
  local name=$1 first="$work/first.png" n=1
  save "$name"
  cp "$work/now.png" "$first"
  while (( n < 12 )); do
    WAIT_MS=1000 key super+h || break
    cmp -s "$work/now.png" "$first" && return 0
    n=$((n + 1))
    save "$name-tab$n"
  done
  while (( n-- > 1 )); do WAIT_MS=1000 key super+h || break; done
}

open_dialogs() {
  local page=$1 spec target name action
  for spec in "${dialogs[@]}"; do
    read -r target name action <<<"$spec"
    [[ $target == "$page" ]] || continue
    alive || return 0
    if [[ $action == key:* ]]; then
      key ${action#key:} || { miss "$page-$name: no dialog"; continue; }
    else
      click "$action" || { miss "$page-$name: no dialog"; continue; }
    fi
    save_tabs "$lang-$page-$name"
    key Escape || miss "$page-$name: Escape did not close it"
  done
}

# Escape until the main menu shows again as it did when this entry's first
# page closed ($work/menu-<entry>.png); back to the live view and the main
# menu when that fails.
back_to_main_menu() {
  local entry=$1 after=$2
  for _ in $(seq 4); do
    alive || break
    key Escape || true
    park_pointer
    xshot "$work/now.png"
    if [[ ! -e $work/menu-$entry.png ]]; then
      cp "$work/now.png" "$work/menu-$entry.png"
      return 0
    fi
    cmp -s "$work/now.png" "$work/menu-$entry.png" && return 0
  done
  alive || miss "program ended (after $after)"
  echo "$lang: the main menu did not come back after $after; going on from the live view" >&2
  to_live_view "$after"
  open_main_menu
}

visit_menu() {
  local menu=$1 index=0 spec item
  for spec in ${items[$menu]}; do
    item=${spec%%:*}
    if ! click "${entry_at[$menu]}"; then
      miss "$menu-$item: the $menu entry opened nothing"
      to_live_view "$menu-$item"
      open_main_menu
      continue
    fi
    if (( index > 0 )) && ! click "${spec#*:}"; then
      miss "$menu-$item: the item showed nothing"
    else
      save_tabs "$lang-$menu-$item"
      open_dialogs "$menu-$item"
    fi
    back_to_main_menu "$menu" "$menu-$item"
    index=$((index + 1))
  done
}

# The playback page in each mode, chosen as a person does from its mode menu.
visit_playback() {
  local spec mode
  click "${entry_at[playback]}" || { miss "playback did not open"; return; }
  save "$lang-playback-normal"
  click 338,22 && save "$lang-playback-modes" || miss "playback: no mode menu"
  key Escape || true
  for spec in "${modes[@]}"; do
    mode=${spec%%:*}
    click 338,22 || { miss "playback-$mode: no mode menu"; continue; }
    click "${spec#*:}" || { miss "playback-$mode: nothing changed"; continue; }
    park_pointer
    xshot "$work/now.png"
    save "$lang-playback-$mode"
    alive || break
  done
  to_live_view "playback"
}

visit_live_view() {
  local spec name at
  click 500,400 3 && save "$lang-live-rightmenu" || miss "live: no right-click menu"
  for spec in single:580,452 multi:580,484 recording:590,612; do
    name=${spec%%:*} at=${spec#*:}
    act mousemove "${at%,*}" "${at#*,}" && save "$lang-live-rightmenu-$name" ||
      miss "live: no $name submenu"
  done
  to_live_view "right-click menu"
  click 380,280 && save "$lang-live-toolbar" || miss "live: no toolbar"
  click 463,284 && save "$lang-live-ptz" || miss "live: no PTZ panel"
  to_live_view "PTZ panel"
}

run_language() {
  position=$1
  case $position in 0) lang=en ;; 1) lang=ru ;; *) lang=$(printf 'lang%02d' "$position") ;; esac
  work=$(mktemp -d)
  start_xvfb
  trap 'stop_program; kill "$XVFB_PID" 2>/dev/null || true; rm -rf "$work"' EXIT
  trap 'exit 1' TERM INT
  start_program || { miss "program did not start"; return; }
  save "$lang-live"
  chosen live && visit_live_view
  open_main_menu && save "$lang-mainmenu" || miss "no main menu"
  for menu in "${menus[@]}"; do chosen "$menu" && visit_menu "$menu"; done
  if chosen playback; then
    to_live_view "the menus"
    open_main_menu
    visit_playback
  fi
  echo "$lang done"
}

# Up to three languages at a time, each in its own process and X server.
trap 'kill $(jobs -p) 2>/dev/null || true' EXIT
for position in "${positions[@]}"; do
  while (( $(jobs -rp | wc -l) >= 3 )); do wait -n || true; done
  run_language "$position" &
  sleep 2   # lets its X server take its display number before the next looks
done
wait
echo "screens in $out"
if [[ -s $unreached ]]; then
  echo "not reached: see $unreached"
  exit 1
fi
