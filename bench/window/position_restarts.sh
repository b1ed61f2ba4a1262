#!/usr/bin/env bash
# Starts the window several times under the X display in $DISPLAY (with a
# window manager running) and prints its outer rectangle as the window
# manager reports it after each start, and the [Position] keys it saved at
# close. Every line must be the same.
#
#   DISPLAY=:N bench/window/position_restarts.sh [path/to/corvane] [STARTS]
set -euo pipefail
corvane=$(realpath "${1:-$(dirname "$0")/../../build/corvane}")
starts=${2:-4}
home=$(mktemp -d "${TMPDIR:-/tmp}/corvane-position.XXXXXX")
trap 'rm -rf "$home"' EXIT
printf '[InitialConnection]\nGopherServer=\n[Position]\nLeft=100\nTop=80\nRight=740\nBottom=560\n' >"$home/CORVANE.INI"

outer() { # the frame window's geometry, as the window manager placed it
  local id=$1 frame
  frame=$(xwininfo -id "$id" -tree | sed -n 's/^  Parent window id: \(0x[0-9a-f]*\).*/\1/p')
  xwininfo -id "$frame" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
    /Width:/{w=$2} /Height:/{h=$2} END{printf "%d %d %d %d\n", x, y, x+w, y+h}'
}

for i in $(seq "$starts"); do
  CORVANE_HOME=$home "$corvane" >/dev/null 2>&1 &
  pid=$!
  id=
  for _ in $(seq 200); do
    id=$(xdotool search --pid "$pid" 2>/dev/null | head -1 || true)
    [[ -n $id ]] && break
    sleep 0.05
  done
  [[ -n $id ]] || { echo "start $i: no window" >&2; kill "$pid"; exit 1; }
  # The rectangle settles once the window manager has framed the window.
  prev= cur=
  for _ in $(seq 40); do
    cur=$(outer "$id")
    [[ $cur == "$prev" ]] && break
    prev=$cur
    sleep 0.1
  done
  saved=$(awk -F= '/^Left=/{l=$2} /^Top=/{t=$2} /^Right=/{r=$2} /^Bottom=/{b=$2} END{print l+0, t+0, r+0, b+0}' "$home/CORVANE.INI" | tr -d '\r')
  echo "start $i: saved $saved, shown $cur"
  # Closed as a user would: the window manager's close key.
  xdotool windowactivate --sync "$id" key alt+F4
  wait "$pid" || true
done
saved=$(awk -F= '/^Left=/{l=$2} /^Top=/{t=$2} /^Right=/{r=$2} /^Bottom=/{b=$2} END{print l+0, t+0, r+0, b+0}' "$home/CORVANE.INI" | tr -d '\r')
echo "after the last close: saved $saved"
