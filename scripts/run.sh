#!/usr/bin/env bash
# All set-up, then the demo: the middle-server stand-in with its sample plant on 127.0.0.1
# (ports 7654 and 9000), and the program with a demo profile that points at it. The worker's own
# settings, sound files and downloads are never touched: the program runs with HOME set to the
# demo profile. The sample plant and the profile are kept between runs (delete the demo folder
# to start afresh); the server stops when the program ends.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"
build="${MARVOLT_BUILD_DIR:-$here/build}"
demo="$build/demo"
profile="$demo/home"
middle_port=7654
download_port=9000

# One fixed address: it is a preset of the program, whose download site is this host, port 9000.
listening() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
for port in "$middle_port" "$download_port"; do
  if listening "$port"; then
    echo "run.sh: port $port on 127.0.0.1 is already in use, so the demo middle server cannot start." >&2
    echo "        Another demo may still be running; see which program holds it: ss -ltnp 'sport = :$port'" >&2
    exit 1
  fi
done

mkdir -p "$profile/Documents"
settings="$profile/Documents/MARVOLT_SETTING.ini"
if [ ! -e "$settings" ]; then
  cat >"$settings" <<EOF
[MIDDLE]
IP=127.0.0.1
PORT=$middle_port

[PDA]
USER_ID=demo
LANG=en
PLANT=6020
OTHER_OUTBOUND_USERS=demo,6020000001,1
EOF
fi

log="$demo/middle.log"
"$build/tools/middle-server/marvolt-middle" --db "$demo/plant.db" --listen 127.0.0.1 \
  --port "$middle_port" --download-port "$download_port" >"$log" 2>&1 &
server=$!
stop_server() {
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
}
trap stop_server EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# The server prints its two addresses once it listens; the program checks the server as soon as
# its login screen shows.
for _ in $(seq 300); do
  grep -q '^downloads ' "$log" && break
  if ! kill -0 "$server" 2>/dev/null; then
    echo "run.sh: the demo middle server did not start:" >&2
    cat "$log" >&2
    exit 1
  fi
  sleep 0.1
done
grep -q '^downloads ' "$log" || { echo "run.sh: the demo middle server did not answer within 30 s (log: $log)" >&2; exit 1; }

grep -E '^(middle server|downloads) ' "$log"
echo "demo database $demo/plant.db, profile $profile, server log $log"
echo "log in as demo / demo1234; labels to scan: $here/tools/middle-server/LABELS.md"

# Under another HOME the session must still find the display's and the sound server's cookies.
if [ -z "${XAUTHORITY:-}" ] && [ -f "$HOME/.Xauthority" ]; then export XAUTHORITY="$HOME/.Xauthority"; fi
if [ -z "${PULSE_COOKIE:-}" ] && [ -f "$HOME/.config/pulse/cookie" ]; then export PULSE_COOKIE="$HOME/.config/pulse/cookie"; fi
status=0
HOME="$profile" XDG_CONFIG_HOME="$profile/.config" "$build/src/marvolt" "$@" || status=$?
exit "$status"
