#!/usr/bin/env bash
# CUPS for the printing tests: a scheduler (without an init system) and a raw queue "TavoCapture"
# whose backend copies every job, byte for byte, into a folder.
#   scripts/services.d/cups.sh start|stop
# A raw queue with a file: URI prints nothing, hence the small backend.
set -euo pipefail

QUEUE=TavoCapture
CAPTURE_DIR=${TAVO_CUPS_CAPTURE_DIR:-/var/spool/tavo-capture}
BACKEND=/usr/lib/cups/backend/tavocapture
PIDFILE=/run/cups/tavo-cupsd.pid

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi

running() {
    lpstat -r 2>/dev/null | grep -q "is running"
}

start() {
    if [ ! -x /usr/sbin/cupsd ]; then
        echo "cups.sh: brak /usr/sbin/cupsd, kolejka $QUEUE nie powstanie" >&2
        return 0
    fi
    $SUDO mkdir -p /run/cups "$CAPTURE_DIR"
    # The backend runs as user lp.
    $SUDO chmod 1777 "$CAPTURE_DIR"
    $SUDO tee "$BACKEND" >/dev/null <<BACKEND
#!/bin/sh
# Without arguments CUPS asks which devices this backend offers.
if [ \$# -eq 0 ]; then
    echo 'direct tavocapture "Unknown" "Tavo capture"'
    exit 0
fi
out="$CAPTURE_DIR/job-\$1.bin"
if [ \$# -ge 6 ]; then cat "\$6" > "\$out.part"; else cat > "\$out.part"; fi
chmod 0644 "\$out.part"
mv "\$out.part" "\$out"
exit 0
BACKEND
    $SUDO chmod 0755 "$BACKEND"
    if ! running; then
        $SUDO sh -c "/usr/sbin/cupsd -f >/dev/null 2>&1 & echo \$! > $PIDFILE"
        for _ in $(seq 1 100); do
            running && break
            sleep 0.1
        done
    fi
    if ! running; then
        echo "cups.sh: cupsd nie wystartował" >&2
        return 1
    fi
    if ! lpstat -p "$QUEUE" >/dev/null 2>&1; then
        $SUDO lpadmin -p "$QUEUE" -E -v tavocapture:/ 2>/dev/null
    fi
    $SUDO cupsenable "$QUEUE" 2>/dev/null || true
    $SUDO cupsaccept "$QUEUE" 2>/dev/null || true
}

stop() {
    # Only the scheduler this script started is stopped.
    if [ -f "$PIDFILE" ]; then
        pid=$(cat "$PIDFILE")
        $SUDO kill -TERM "$pid" 2>/dev/null || true
        $SUDO rm -f "$PIDFILE"
    fi
}

case "${1:-start}" in
    start) start ;;
    stop) stop ;;
    *) echo "użycie: $0 start|stop" >&2; exit 2 ;;
esac
