#!/usr/bin/env bash
# The Firebird server (without an init system) for the tests of several workstations on one
# database: fbguard runs as user firebird and keeps the server up; SYSDBA gets the password of
# firebird.ini, and the folder of firebird.ini holds the tests' server databases.
#   scripts/services.d/firebird.sh start|stop
# Starting is quick and harmless when the server already answers.
set -euo pipefail

SETTINGS="$(dirname "$0")/firebird.ini"
RUN_DIR=/run/firebird3.0
GUARD_PIDFILE=$RUN_DIR/tavo-fbguard.pid
LOCKFILE=/run/tavo-firebird.lock
SECURITY_DB=/var/lib/firebird/3.0/system/security3.fdb

setting() {
    sed -n "s/^$1=//p" "$SETTINGS" | head -n 1 | tr -d '\r'
}

HOST=$(setting host)
FOLDER=$(setting folder)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
AS_FIREBIRD=($SUDO setpriv --reuid=firebird --regid=firebird --init-groups)

answering() {
    (exec 3<>"/dev/tcp/$HOST/3050") 2>/dev/null
}

start() {
    if [ ! -x /usr/sbin/fbguard ]; then
        echo "firebird.sh: brak /usr/sbin/fbguard, serwer Firebird nie wystartuje" >&2
        return 0
    fi
    if answering; then
        return 0
    fi
    # Several engineers may start the services at once: one of them starts the server.
    $SUDO mkdir -p "$RUN_DIR"
    $SUDO chown firebird:firebird "$RUN_DIR"
    exec 9>"$LOCKFILE"
    flock 9
    if ! answering; then
        local password
        password=$(setting password)
        # The security database is the server's once it runs: set the password before.
        printf "create or alter user SYSDBA password '%s' using plugin Srp;\ncommit;\n" \
            "${password//\'/\'\'}" |
            "${AS_FIREBIRD[@]}" isql-fb -q -user SYSDBA "$SECURITY_DB" >/dev/null
        $SUDO sh -c "setpriv --reuid=firebird --regid=firebird --init-groups \
            /usr/sbin/fbguard -forever -pidfile $RUN_DIR/firebird.pid >/dev/null 2>&1 &
            echo \$! > $GUARD_PIDFILE"
        for _ in $(seq 1 100); do
            answering && break
            sleep 0.1
        done
    fi
    flock -u 9
    if ! answering; then
        echo "firebird.sh: serwer Firebird nie odpowiada na $HOST:3050" >&2
        return 1
    fi
    $SUDO mkdir -p "$FOLDER"
    $SUDO chown firebird:firebird "$FOLDER"
    $SUDO chmod 0770 "$FOLDER"
}

stop() {
    # Only the guard this script started is stopped; it takes its server with it.
    if [ -f "$GUARD_PIDFILE" ]; then
        pid=$(cat "$GUARD_PIDFILE")
        # A file left from an earlier boot may name a process that is no guard now.
        if [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = fbguard ]; then
            $SUDO kill -TERM "$pid" 2>/dev/null || true
            for _ in $(seq 1 100); do
                answering || break
                sleep 0.1
            done
        fi
        $SUDO rm -f "$GUARD_PIDFILE"
    fi
}

case "${1:-start}" in
    start) start ;;
    stop) stop ;;
    *) echo "użycie: $0 start|stop" >&2; exit 2 ;;
esac
