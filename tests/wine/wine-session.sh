# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by the Wine test scripts: one fresh Wine prefix, headless, with one Wine server kept
# running for the whole run, and the registry keys of Wine's one monitor device.
#
#   wine_session_start COMMAND...   makes the prefix in $work, starts the server and runs
#                                   COMMAND once (a Windows program under Wine), which also has
#                                   Wine list its display devices; then wine_monitor_keys. The
#                                   programs the caller starts later inherit the session
#                                   (WINEPREFIX, and TESSELLON_WINE_SESSION set). Wine's null
#                                   display driver, or its X11 driver on the X server that the
#                                   caller names in $session_display; $session_end_hook, when
#                                   set, is run when the session ends.
#   wine_monitor_keys               sets $monitor_key and $parameters_key (its "Device
#                                   Parameters" subkey, which holds the EDID value)
#   set_monitor_pnp_id PNPID        the monitor's device ID, as Windows lists it, from PNPID
#   reset_monitor_pnp_id            Wine's own device ID again
#
# The caller defines fail().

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
    # The outputs that Wine lists do not depend on the caller's session: the null display
    # driver, or the X11 driver on an X server of the caller's own.
    unset DISPLAY WAYLAND_DISPLAY
    if [ -n "${session_display:-}" ]; then
        export DISPLAY=$session_display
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
    wine_monitor_keys
}

wine_session_end() {
    wineserver -k 2>/dev/null || true
    rm -rf "$work"
    ${session_end_hook:-}
}

wine_monitor_keys() {
    local keys
    # Wine's one monitor device, e.g. ...\Enum\DISPLAY\Default_Monitor\0000&0000.
    keys=$(wine reg query 'HKLM\System\CurrentControlSet\Enum\DISPLAY' /s | tr -d '\r' |
        grep '^HKEY_LOCAL_MACHINE\\.*\\Device Parameters$' || true)
    [ "$(printf '%s\n' "$keys" | grep -c .)" -eq 1 ] ||
        fail "expected one monitor device key under Enum\\DISPLAY, Wine has: ${keys:-none}"
    # shellcheck disable=SC2034 # for the caller
    parameters_key=$keys
    monitor_key=${keys%\\Device Parameters}
    wine_hardware_id=$(wine reg query "$monitor_key" /v HardwareID | tr -d '\r' |
        sed -n 's/^ *HardwareID *REG_MULTI_SZ *//p')
    [ -n "$wine_hardware_id" ] || fail "Wine's monitor device $monitor_key has no HardwareID"
}

# Wine builds the device ID that EnumDisplayDevices gives for the monitor from the first entry
# of its HardwareID value, afresh each time a process reads it.
set_monitor_pnp_id() {
    wine reg add "$monitor_key" /v HardwareID /t REG_MULTI_SZ /d "MONITOR\\$1" /f >/dev/null
}

reset_monitor_pnp_id() {
    wine reg add "$monitor_key" /v HardwareID /t REG_MULTI_SZ /d "$wine_hardware_id" /f >/dev/null
}
