#!/bin/sh
# Runs a Windows program under wine in a wine prefix of its own, made inside a temporary
# folder and removed with it afterwards, so nothing of the user's wine setup is read or
# changed (the ctest emulator of the Windows build). No display unless
# VANDREL_WINE_DISPLAY names one. Exits with the program's status.
. "$(dirname "$0")/windows-test-env.sh"
[ -n "${VANDREL_WINE_DISPLAY:-}" ] && export DISPLAY="$VANDREL_WINE_DISPLAY"
"$WINE" "$@"
status=$?
"$WINESERVER" -w >/dev/null 2>&1
exit $status
