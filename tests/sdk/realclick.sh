#!/usr/bin/env bash
# realclick.sh <expected line>... -- <program> [args...]
# Runs a program on the display it is given (tests/atspi/atspi-session makes
# one), waits for it to print "ready <x> <y>" (a point on the screen), clicks
# there with a real mouse click through the X server (xdotool, XTest), and
# waits for every expected line. Exits 77 (a skip) where xdotool is missing.
set -u
command -v xdotool >/dev/null 2>&1 || { echo "SKIP: xdotool is not installed (Debian package xdotool)"; exit 77; }

expected=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do expected+=("$1"); shift; done
shift
command -v "$1" >/dev/null 2>&1 || [ -x "$1" ] || { echo "SKIP: $1 is not installed"; exit 77; }
log="$(mktemp)"
trap 'rm -f "$log"; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null' EXIT

"$@" >"$log" 2>&1 &
pid=$!
point=""
for _ in $(seq 1 200); do
  point="$(sed -n 's/.*ready \([0-9-]*\) \([0-9-]*\).*/\1 \2/p' "$log" | head -n 1)"
  [ -n "$point" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$point" ]; then
  echo "the program never said where to click:"; cat "$log"; exit 1
fi
read -r x y <<<"$point"
if [ -n "${SCREENSHOT:-}" ] && command -v import >/dev/null 2>&1; then
  # The program's own window where xdotool finds it, else the whole screen.
  window="$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | tail -n 1)"
  import -window "${window:-root}" "$SCREENSHOT" || echo "no screenshot: import failed"
fi
xdotool mousemove --sync "$x" "$y"
sleep 0.2
xdotool click 1

missing=("${expected[@]}")
for _ in $(seq 1 100); do
  missing=()
  for line in "${expected[@]}"; do grep -qF -- "$line" "$log" || missing+=("$line"); done
  [ ${#missing[@]} -eq 0 ] && break
  sleep 0.1
done
echo "--- the program printed:"; cat "$log"
if [ ${#missing[@]} -gt 0 ]; then
  printf 'not printed: %s\n' "${missing[@]}"; exit 1
fi
exit 0
