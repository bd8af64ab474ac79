# Sourced by run.sh and smoke.sh: a private Xvfb on a display it picks itself
# (-displayfd), listening on no TCP port, so the bench never touches a real
# desktop or another run's display.

# start_xvfb FOLDER [WxH]: starts it (320x240 unless told), exports DISPLAY and sets XVFB_PID.
start_xvfb() {
  local folder=$1 size=${2:-320x240}
  : >"$folder/display"
  Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 "${size}x24" 3>"$folder/display" 2>"$folder/xvfb.log" &
  XVFB_PID=$!
  local tries
  for ((tries = 0; tries < 200; tries++)); do
    # Xvfb writes the display number and a newline once it accepts clients.
    if [[ $(wc -l <"$folder/display") -ge 1 ]]; then
      DISPLAY=":$(head -n 1 "$folder/display")"
      export DISPLAY
      return 0
    fi
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.05
  done
  echo "Xvfb did not start; its log is $folder/xvfb.log" >&2
  return 1
}

stop_xvfb() {
  if [[ -n ${XVFB_PID:-} ]]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=
  fi
}
