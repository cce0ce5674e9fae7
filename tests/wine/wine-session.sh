# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by the Wine test scripts: one fresh Wine prefix, headless, with one Wine server kept
# running for the whole run, and the registry keys of Wine's monitor devices.
#
#   wine_session_start COMMAND...   makes the prefix in $work, starts the server and runs
#                                   COMMAND once (a Windows program under Wine), which also has
#                                   Wine list its display devices; then wine_monitor_keys. The
#                                   programs the caller starts later inherit the session
#                                   (WINEPREFIX, and TESSELLON_WINE_SESSION set). Wine's null
#                                   display driver with its one monitor, or, when the caller
#                                   sets $wine_display, its X11 driver on that X server, with
#                                   $wine_monitors monitors (0: as many as it shows, no keys
#                                   looked up). At the end of the session it calls
#                                   the caller's wine_session_after, if there is one.
#   wine_two_heads                  starts an Xvfb and in it an Xephyr with two Xinerama heads
#                                   (1280x1024 and 1920x1080) and no RandR: Wine's X11 driver
#                                   lists a display output per head of such a server. Sets
#                                   $wine_display and $wine_monitors for wine_session_start;
#                                   the servers end with the session (or the script)
#   wine_monitor_keys [COUNT]       sets $monitor_key and $parameters_key (its "Device
#                                   Parameters" subkey, which holds the EDID value) of the first
#                                   monitor device, and the arrays $monitor_keys and
#                                   $parameters_keys of all COUNT (default 1), in Wine's order
#   set_monitor_pnp_id PNPID [KEY]  the monitor's device ID, as Windows lists it, from PNPID
#   reset_monitor_pnp_id            Wine's own device ID again
#   described_properties QMLTYPES   the properties of each component of a type description,
#                                   as tessellon-qmlhost prints them
#   qt_screen_name N                the name Qt gives the screen of Wine's Nth display device:
#                                   Qt 5 names the device (\\.\DISPLAY1), Qt 6 the monitor
#                                   (Display1), under the Qt of $TESSELLON_QT_MAJOR
#   for_qt_major                    a filter: tessellon-qmlhost's expected output, written for
#                                   Qt 5, as the host prints it under the Qt of
#                                   $TESSELLON_QT_MAJOR (5 by default; expected/qt6.sed)
#
# The caller defines fail().

# shellcheck source=x-servers.sh
. "$(dirname "${BASH_SOURCE[0]}")/x-servers.sh"

for tool in wine wineserver; do
    command -v "$tool" >/dev/null || fail "$tool not found (scripts/install-deps windows)"
done

wine_session_start() {
    work=$(mktemp -d "${TMPDIR:-/tmp}/tessellon-wine.XXXXXX")
    export WINEPREFIX=$work/prefix
    export WINEDEBUG=-all
    # No Mono or Gecko installer on the first start: nothing here needs .NET or HTML.
    export WINEDLLOVERRIDES="mscoree,mshtml="
    export TESSELLON_WINE_SESSION=1
    # Qt Quick's software renderer: Qt 6's default Direct3D 11 fails a shader under Wine and
    # then hangs at exit; Qt 5's build here has no other (no OpenGL).
    export WINEQT_QUICK_BACKEND=software
    # Wine's null display driver unless an X server is asked for: the outputs it lists do not
    # depend on the caller's session.
    unset WAYLAND_DISPLAY
    if [ -n "${wine_display:-}" ]; then
        export DISPLAY=$wine_display
    else
        unset DISPLAY
    fi
    trap wine_session_end EXIT

    if ! wine wineboot -i >"$work/wineboot.log" 2>&1 || ! wineserver -w; then
        cat "$work/wineboot.log" >&2
        fail "Wine cannot start here: wineboot -i failed in a fresh prefix"
    fi
    # Wine writes its display devices into the registry anew whenever its server starts, which
    # would drop the values the tests set; one persistent server keeps them for all runs. With
    # no stream of ours open, so that it holds no pipe of the caller's open.
    wineserver -p </dev/null >/dev/null 2>&1
    if ! "$@" >"$work/first-run.out" 2>"$work/first-run.err"; then
        cat "$work/first-run.err" >&2
        fail "Wine cannot run $*"
    fi
    if [ "${wine_monitors:-1}" -gt 0 ]; then
        wine_monitor_keys "${wine_monitors:-1}"
    fi
}

wine_session_end() {
    # The caller's programs first, while their Wine server and X servers still run.
    if declare -F wine_session_after >/dev/null; then
        wine_session_after
    fi
    wineserver -k 2>/dev/null || true
    rm -rf "$work"
    stop_x
}

wine_two_heads() {
    trap stop_x EXIT
    start_x xvfb Xvfb -screen 0 3840x1200x24
    DISPLAY=$x_display start_x xephyr \
        Xephyr +xinerama -extension RANDR -screen 1280x1024 -screen 1920x1080 -noreset
    # shellcheck disable=SC2034 # read by wine_session_start
    wine_display=$x_display wine_monitors=2
}

wine_monitor_keys() {
    local keys count=${1:-1}
    # Wine's monitor devices, e.g. ...\Enum\DISPLAY\Default_Monitor\0000&0000.
    keys=$(wine reg query 'HKLM\System\CurrentControlSet\Enum\DISPLAY' /s | tr -d '\r' |
        grep '^HKEY_LOCAL_MACHINE\\.*\\Device Parameters$' | sort || true)
    local found
    found=$(printf '%s\n' "$keys" | grep -c . || true)
    if [ "$found" -ne "$count" ]; then
        # Wine's X11 driver loads libXinerama at run time and, without it, shows one monitor
        # whatever heads the X server has.
        local hint=""
        if [ "$count" -gt 1 ] && [ "$found" -eq 1 ] && ! ldconfig -p | grep -q 'libXinerama\.so\.1'; then
            hint=" (libXinerama.so.1 is missing: install the Debian package libxinerama1)"
        fi
        fail "expected $count monitor device key(s) under Enum\\DISPLAY, Wine has: ${keys:-none}$hint"
    fi
    mapfile -t parameters_keys <<<"$keys"
    monitor_keys=("${parameters_keys[@]%\\Device Parameters}")
    # shellcheck disable=SC2034 # for the caller
    parameters_key=${parameters_keys[0]}
    monitor_key=${monitor_keys[0]}
    wine_hardware_id=$(wine reg query "$monitor_key" /v HardwareID | tr -d '\r' |
        sed -n 's/^ *HardwareID *REG_MULTI_SZ *//p')
    [ -n "$wine_hardware_id" ] || fail "Wine's monitor device $monitor_key has no HardwareID"
}

# Wine builds the device ID that EnumDisplayDevices gives for the monitor from the first entry
# of its HardwareID value, afresh each time a process reads it.
set_monitor_pnp_id() {
    wine reg add "${2:-$monitor_key}" /v HardwareID /t REG_MULTI_SZ /d "MONITOR\\$1" /f >/dev/null
}

reset_monitor_pnp_id() {
    wine reg add "$monitor_key" /v HardwareID /t REG_MULTI_SZ /d "$wine_hardware_id" /f >/dev/null
}

described_properties() {
    awk '
        /^    Component \{/ { component = ""; properties = "" }
        /^        name: "/ { split($0, f, "\""); component = f[2] }
        /^        Property \{ name: "/ { split($0, f, "\""); properties = properties " " f[2] }
        /^    \}/ { print component " properties:" properties }
    ' "$1" | sort
}

for_qt_major() {
    if [ "${TESSELLON_QT_MAJOR:-5}" = 6 ]; then
        sed -f "$(dirname "${BASH_SOURCE[0]}")/expected/qt6.sed"
    else
        cat
    fi
}

qt_screen_name() {
    if [ "${TESSELLON_QT_MAJOR:-5}" = 6 ]; then
        printf 'Display%s\n' "$1"
    else
        printf '%s%s\n' '\\.\DISPLAY' "$1"
    fi
}
