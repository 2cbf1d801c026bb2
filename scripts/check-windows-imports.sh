#!/bin/sh
# The Windows programs need no DLL beside them: every DLL they import is part of Windows.
# Usage: check-windows-imports.sh OBJDUMP PROGRAM...
set -u
objdump=$1
shift
system="kernel32.dll user32.dll gdi32.dll advapi32.dll shell32.dll winmm.dll comctl32.dll msvcrt.dll"
status=0
for program in "$@"; do
    dlls=$("$objdump" -p "$program" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)
    for dll in $dlls; do
        case " $system " in
        *" $dll "*) ;;
        *) echo "FAIL: $(basename "$program") needs $dll, which Windows does not have" >&2; status=1 ;;
        esac
    done
    echo "$(basename "$program"): $(echo $dlls)"
done
exit $status
