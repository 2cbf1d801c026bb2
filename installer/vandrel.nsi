; The Vandrel installer for Windows, built by makensis (make windows). It installs for the
; current user only, with no administrator rights: the screen saver and its notes go to
; %LOCALAPPDATA%\Programs\Vandrel, the uninstaller is listed in Apps & features, and an
; option (on by default, so also in a silent install) makes Vandrel the screen saver.
; makensis is given VERSION, SOURCE (the folder with vandrel.scr, LICENSE.txt and
; README.txt) and OUTFILE.
; A 64-bit installer, like the screen saver it carries.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include "MUI2.nsh"
!include "LogicLib.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Vandrel"
!define DESKTOP_KEY "Control Panel\Desktop"
; What the installer keeps to undo its choice of screen saver.
!define OWN_KEY "Software\Vandrel\Installer"
; The session keeps its own copy of the screen saver settings: changes go through
; SystemParametersInfo, which also writes ScreenSaveActive to the user's profile and
; tells every window (Settings, the Control Panel) at once, so no sign-out is needed.
!define SPI_GETSCREENSAVEACTIVE 16
!define SPI_SETSCREENSAVEACTIVE 17
!define SPIF_UPDATEINIFILE_SENDCHANGE 3

Name "Vandrel ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Vandrel"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Vandrel ${VERSION}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "Vandrel"
VIAddVersionKey "FileDescription" "Vandrel screen saver setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "Copyright (C) 2026 the Vandrel authors (MIT License)"

!define MUI_ABORTWARNING
; Vandrel's own icon and side picture (drawn by tools/sprites) instead of the stock ones.
!define MUI_ICON "${__FILEDIR__}\..\resources\vandrel.ico"
!define MUI_UNICON "${__FILEDIR__}\..\resources\vandrel.ico"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${__FILEDIR__}\welcome.bmp"
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Open the Screen Saver Settings"
!define MUI_FINISHPAGE_RUN_FUNCTION OpenScreenSaverSettings
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${SOURCE}\LICENSE.txt"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; Turns screen saving on (1) or off (0) for this session and the saved profile.
!macro SetScreenSaveActive STATE
    System::Call 'user32::SystemParametersInfoW(i ${SPI_SETSCREENSAVEACTIVE}, i ${STATE}, p 0, i ${SPIF_UPDATEINIFILE_SENDCHANGE}) i .r9'
    ${If} $9 == 0
        DetailPrint "Windows did not take the change of screen saver (SystemParametersInfo failed)."
    ${EndIf}
!macroend

; Whether screen saving is on now (1 or 0), into $R9.
!macro GetScreenSaveActive
    System::Call 'user32::SystemParametersInfoW(i ${SPI_GETSCREENSAVEACTIVE}, i 0, *i .R9, i 0)'
!macroend

Function OpenScreenSaverSettings
    Exec '"$SYSDIR\control.exe" desk.cpl,,@screensaver'
FunctionEnd

Section "Vandrel screen saver" SecFiles
    SectionIn RO
    SetOutPath "$INSTDIR"
    File "${SOURCE}\vandrel.scr"
    File "${SOURCE}\LICENSE.txt"
    File "${SOURCE}\README.txt"
    WriteUninstaller "$INSTDIR\Uninstall.exe"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Vandrel screen saver"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "The Vandrel authors"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\vandrel.scr,0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    ; What Apps & features shows: the installed files' size in KB, as the compiler counted it.
    SectionGetSize ${SecFiles} $0
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Make Vandrel the screen saver" SecChoose
    ; The saver chosen before and whether screen saving was on, put back on uninstalling
    ; (unless Vandrel was the saver already: then the first install's record stands).
    ReadRegStr $0 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
    ${If} $0 != "$INSTDIR\vandrel.scr"
        WriteRegStr HKCU "${OWN_KEY}" "PreviousScreenSaver" $0
        !insertmacro GetScreenSaveActive
        WriteRegDWORD HKCU "${OWN_KEY}" "PreviousScreenSaveActive" $R9
    ${EndIf}
    WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" "$INSTDIR\vandrel.scr"
    ; The wait before it starts stays the user's own (or Windows' default when none is set).
    !insertmacro SetScreenSaveActive 1
SectionEnd

Section "Uninstall"
    Delete "$INSTDIR\vandrel.scr"
    Delete "$INSTDIR\LICENSE.txt"
    Delete "$INSTDIR\README.txt"
    Delete "$INSTDIR\Uninstall.exe"
    RMDir "$INSTDIR"
    ; The per-user programs folder, if the install made it and nothing else is in it.
    RMDir "$LOCALAPPDATA\Programs"
    ; Vandrel stops being the screen saver; the one chosen before comes back, and screen
    ; saving goes off again where the install turned it on. Where the user has chosen
    ; another saver since, or turned screen saving off, that choice is left alone.
    ReadRegStr $0 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
    ${If} $0 == "$INSTDIR\vandrel.scr"
        ReadRegStr $1 HKCU "${OWN_KEY}" "PreviousScreenSaver"
        ${If} $1 == ""
            DeleteRegValue HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
        ${Else}
            WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" $1
        ${EndIf}
        ; Empty when an older installer made the record: the state now stays.
        ReadRegDWORD $2 HKCU "${OWN_KEY}" "PreviousScreenSaveActive"
        !insertmacro GetScreenSaveActive
        ${If} $2 == "0"
            StrCpy $R9 0
        ${EndIf}
        ; Set even when unchanged: the change is sent, so the restored saver shows at once.
        !insertmacro SetScreenSaveActive $R9
    ${EndIf}
    ; The settings the screen saver kept, and the installer's own record.
    DeleteRegKey HKCU "Software\Vandrel"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
