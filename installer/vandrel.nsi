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
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\vandrel.scr"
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
    ; The saver chosen before, put back on uninstalling (unless it was Vandrel already).
    ReadRegStr $0 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
    ${If} $0 != "$INSTDIR\vandrel.scr"
        WriteRegStr HKCU "${OWN_KEY}" "PreviousScreenSaver" $0
    ${EndIf}
    WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" "$INSTDIR\vandrel.scr"
SectionEnd

Section "Uninstall"
    Delete "$INSTDIR\vandrel.scr"
    Delete "$INSTDIR\LICENSE.txt"
    Delete "$INSTDIR\README.txt"
    Delete "$INSTDIR\Uninstall.exe"
    RMDir "$INSTDIR"
    ; The per-user programs folder, if the install made it and nothing else is in it.
    RMDir "$LOCALAPPDATA\Programs"
    ; Vandrel stops being the screen saver; the one chosen before comes back.
    ReadRegStr $0 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
    ${If} $0 == "$INSTDIR\vandrel.scr"
        ReadRegStr $1 HKCU "${OWN_KEY}" "PreviousScreenSaver"
        ${If} $1 == ""
            DeleteRegValue HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
        ${Else}
            WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" $1
        ${EndIf}
    ${EndIf}
    ; The settings the screen saver kept, and the installer's own record.
    DeleteRegKey HKCU "Software\Vandrel"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
