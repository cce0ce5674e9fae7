# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by the Wine test scripts and scripts/try-under-wine: X servers of their own, each
# choosing a free display number and saying it once it takes connections (-displayfd).
#
#   start_x NAME COMMAND...   starts the X server COMMAND (Xvfb or Xephyr with its options) and
#                             sets $x_display to its DISPLAY; its log is $x_work/NAME.log
#   stop_x                    ends every server started, and removes $x_work
#
# The caller defines fail() and calls stop_x at its end. Sourcing it twice (wine-session.sh
# sources it too) keeps the servers already started.

x_work=${x_work:-}
[ -n "${x_pids+set}" ] || x_pids=()

start_x() {
    local name=$1 fd i
    shift
    command -v "$1" >/dev/null || fail "$1 not found (scripts/install-deps tests)"
    [ -n "$x_work" ] || x_work=$(mktemp -d "${TMPDIR:-/tmp}/tessellon-x.XXXXXX")
    exec {fd}>"$x_work/$name.display"
    "$@" -displayfd "$fd" -nolisten tcp >"$x_work/$name.log" 2>&1 &
    x_pids+=("$!")
    exec {fd}>&-
    for ((i = 0; i < 100; i++)); do
        if [ -s "$x_work/$name.display" ]; then
            x_display=:$(tr -d '\n' <"$x_work/$name.display")
            return
        fi
        kill -0 "${x_pids[-1]}" 2>/dev/null || break
        sleep 0.1
    done
    cat "$x_work/$name.log" >&2
    fail "$name did not start"
}

stop_x() {
    local pid
    for pid in "${x_pids[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    x_pids=()
    [ -z "$x_work" ] || rm -rf "$x_work"
    x_work=
}
