#!/usr/bin/env bash
# The installed program with real X11 windows on a virtual screen (Xvfb): the package's window
# opens an invoice and the strip sorts it, both by real clicks (xdotool), and a picture of the
# whole screen is taken before and after the Sort. Usage: make install && scripts/x11-run.sh
set -euo pipefail
cd "$(dirname "$0")/.."
install_dir=${INSTALL_DIR:-build/install}
out=${SCREENSHOTS:-docs/screenshots}
display=${X11_RUN_DISPLAY:-:93}

work=$(mktemp -d)
cp "$install_dir/sample_company.xml" "$work/company.xml"
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
app=
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.2; done

# The sort criteria are chosen as a settings file would give them; everything else is clicked.
printf 'choose cboSortField(0) Item Name\nchoose cboSortField(1) Desc\n' >"$work/criteria.txt"
CORVANTIX_COMPANY="$work/company.xml" CORVANTIX_CLICK_SCRIPT="$work/criteria.txt" \
  XDG_DATA_HOME="$work/data" HOME="$work" "$install_dir/corvantix" >"$work/program.log" 2>&1 &
app=$!
package=$(xdotool search --sync --name " - QuickBooks" | head -1)
strip=$(xdotool search --sync --name "Zelqor's Corvantix" | head -1)
sleep 1
before=$(md5sum <"$work/company.xml")

# The invoice 1001 is the list's first row: a double-click opens it in the package.
xdotool mousemove --window "$package" 60 75 click --repeat 2 --delay 120 1
sleep 1
import -window root "$out/x11-before.png"

# Sort, at the centre of the strip's Sort button (0,120 and 1215 x 495 twips: 81 x 33 pixels).
xdotool mousemove --window "$strip" 40 24 click 1
for _ in $(seq 100); do [ "$(md5sum <"$work/company.xml")" != "$before" ] && break; sleep 0.1; done
sleep 1
import -window root "$out/x11-after.png"
[ "$(md5sum <"$work/company.xml")" != "$before" ] || { echo "x11-run: the invoice was not sorted" >&2; exit 1; }

# End, then Yes (the question's default button).
xdotool mousemove --window "$strip" 168 16 click 1
sleep 1
xdotool key Return
for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
status=0
wait "$app" || status=$?
app=
echo "x11-run: sorted invoice 1001; the program ended with status $status; pictures in $out"
exit "$status"
