; Kestrova's per-user installer: no administrator rights, the program in
; %LOCALAPPDATA%\Programs\Kestrova, a Start-menu entry, and on request a start
; with Windows. The uninstaller leaves the user's settings and log unless asked.
; Built by the Windows build (cmake/windows_package.cmake), which defines
; TARGET (the installer's processor), VERSION, PUBLISHER, COPYRIGHT,
; PROGRAM, GUIDE, LICENCE, ICON, SIDE_PICTURE and OUTFILE, and SIGN (the
; signing script) when the files are to be signed.
;
; Silent use:  setup.exe /S [/AUTOSTART] [/D=folder]
;              Uninstall.exe /S [/REMOVEDATA]
; Both end a Kestrova running from the folder first; when it does not end
; they stop with error level 2.

Unicode true
Target ${TARGET}
SetCompressor /SOLID lzma
ManifestDPIAware true
RequestExecutionLevel user
; A file that cannot be written stops the setup: never "installed" with the
; old program left in place.
AllowSkipFiles off

; The uninstaller is signed before it is packed into the setup, the setup
; once it is written; a failed signing fails the build.
!ifdef SIGN
  !finalize '"${SIGN}" "%1"' = 0
  !uninstfinalize '"${SIGN}" "%1"' = 0
!endif

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"

!define APP "Kestrova"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APP}"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
; The program's hidden window, which hears the session's end even when no
; other window of it is shown.
!define MESSAGE_WINDOW_CLASS "KestrovaMessageWindow"
; How long a running program gets to save, log and end: 200 x 0.1 s.
!define END_WAIT_STEPS 200

Name "${APP}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${APP}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${APP} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${APP}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${APP} ${VERSION} setup"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "LegalCopyright" "${COPYRIGHT}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${SIDE_PICTURE}"
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_FINISHPAGE_RUN "$INSTDIR\Kestrova.exe"
; Each page puts the window's title back without the blank the pages add.
!define MUI_PAGE_CUSTOMFUNCTION_SHOW PlainTitle
!insertmacro MUI_PAGE_LICENSE "${LICENCE}"
!define MUI_PAGE_CUSTOMFUNCTION_SHOW PlainTitle
!insertmacro MUI_PAGE_COMPONENTS
!define MUI_PAGE_CUSTOMFUNCTION_SHOW PlainTitle
!insertmacro MUI_PAGE_DIRECTORY
!define MUI_PAGE_CUSTOMFUNCTION_SHOW PlainTitle
!insertmacro MUI_PAGE_INSTFILES
!define MUI_PAGE_CUSTOMFUNCTION_SHOW PlainTitle
!insertmacro MUI_PAGE_FINISH
!define MUI_PAGE_CUSTOMFUNCTION_SHOW un.PlainTitle
!insertmacro MUI_UNPAGE_CONFIRM
!define MUI_PAGE_CUSTOMFUNCTION_SHOW un.PlainTitle
!insertmacro MUI_UNPAGE_COMPONENTS
!define MUI_PAGE_CUSTOMFUNCTION_SHOW un.PlainTitle
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Function PlainTitle
  SendMessage $HWNDPARENT ${WM_SETTEXT} 0 "STR:$(^SetupCaption)"
FunctionEnd

Function un.PlainTitle
  SendMessage $HWNDPARENT ${WM_SETTEXT} 0 "STR:$(^UninstallCaption)"
FunctionEnd

; The program running from $INSTDIR holds its file open. It is asked to end
; as at a Windows shut-down (it saves its settings and logs its session) and
; waited for; a copy from another folder is left alone. When the file stays
; held, the user is told and may try again; otherwise, and always when
; silent, the setup or removal stops with error level 2 and changes nothing
; more.
!macro END_RUNNING_PROGRAM un
Function ${un}EndRunningProgram
  ${Do}
    Call ${un}AskRunningProgramToEnd
    StrCpy $R9 0
    ${DoWhile} $R9 < ${END_WAIT_STEPS}
      Call ${un}ProgramFileIsFree
      ${If} $R8 == 1
        Return
      ${EndIf}
      Sleep 100
      IntOp $R9 $R9 + 1
    ${Loop}
    ${IfNot} ${Cmd} `MessageBox MB_RETRYCANCEL|MB_ICONSTOP \
        "${APP} is running from $INSTDIR and did not end.$\r$\nEnd it, then choose Retry." \
        /SD IDCANCEL IDRETRY`
      SetErrorLevel 2
      Abort "${APP} is still running."
    ${EndIf}
  ${Loop}
FunctionEnd

; $R8: 1 when the program's file is missing or may be written.
Function ${un}ProgramFileIsFree
  StrCpy $R8 1
  ${If} ${FileExists} "$INSTDIR\Kestrova.exe"
    ClearErrors
    FileOpen $R7 "$INSTDIR\Kestrova.exe" a
    ${If} ${Errors}
      StrCpy $R8 0
    ${Else}
      FileClose $R7
    ${EndIf}
  ${EndIf}
FunctionEnd

; Every message window whose process runs $INSTDIR\Kestrova.exe hears the
; session's end.
Function ${un}AskRunningProgramToEnd
  GetFullPathName $R6 "$INSTDIR\Kestrova.exe"
  StrCpy $R7 0
  ${Do}
    FindWindow $R7 "${MESSAGE_WINDOW_CLASS}" "" 0 $R7
    ${If} $R7 = 0
      ${ExitDo}
    ${EndIf}
    System::Call "user32::GetWindowThreadProcessId(p R7, *i .R5)"
    ; PROCESS_QUERY_LIMITED_INFORMATION
    System::Call "kernel32::OpenProcess(i 0x1000, i 0, i R5) p .R4"
    ${If} $R4 P<> 0
      StrCpy $R3 ""
      System::Call "kernel32::QueryFullProcessImageNameW(p R4, i 0, w .R3, *i ${NSIS_MAX_STRLEN})"
      System::Call "kernel32::CloseHandle(p R4)"
      GetFullPathName $R3 $R3
      ${If} $R3 == $R6
        SendMessage $R7 ${WM_QUERYENDSESSION} 0 0 /TIMEOUT=2000
        SendMessage $R7 ${WM_ENDSESSION} 1 0 /TIMEOUT=2000
      ${EndIf}
    ${EndIf}
  ${Loop}
FunctionEnd
!macroend
!insertmacro END_RUNNING_PROGRAM ""
!insertmacro END_RUNNING_PROGRAM "un."

; Deletes one of the program's files, or tells the user and stops.
!macro REMOVE_OR_STOP file
  ${Do}
    ClearErrors
    Delete "${file}"
    ${IfNot} ${Errors}
      ${ExitDo}
    ${EndIf}
    ${IfNot} ${Cmd} `MessageBox MB_RETRYCANCEL|MB_ICONSTOP "${file} could not be removed." \
        /SD IDCANCEL IDRETRY`
      SetErrorLevel 2
      Abort "${file} could not be removed."
    ${EndIf}
  ${Loop}
!macroend

Section "!${APP}" SecProgram
  SectionIn RO
  Call EndRunningProgram
  SetOutPath "$INSTDIR"
  File "/oname=Kestrova.exe" "${PROGRAM}"
  File "/oname=Kestrova Guide.txt" "${GUIDE}"
  File "/oname=License.txt" "${LICENCE}"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${APP}.lnk" "$INSTDIR\Kestrova.exe"

  ; Listed among the user's installed programs.
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${APP}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Kestrova.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; The program writes its own Run value, so the installer and the program's
; --autostart switch always agree on it.
Section /o "Start with Windows" SecAutostart
  ExecWait '"$INSTDIR\Kestrova.exe" --autostart on'
SectionEnd

Function .onInit
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/AUTOSTART" $R1
  ${IfNot} ${Errors}
    SectionSetFlags ${SecAutostart} ${SF_SELECTED}
  ${EndIf}
FunctionEnd

Section "un.${APP}" UnSecProgram
  SectionIn RO
  Call un.EndRunningProgram
  ; The program's own files first: while any stays, so do its entries.
  !insertmacro REMOVE_OR_STOP "$INSTDIR\Kestrova.exe"
  !insertmacro REMOVE_OR_STOP "$INSTDIR\Kestrova Guide.txt"
  !insertmacro REMOVE_OR_STOP "$INSTDIR\License.txt"
  ; The start with Windows goes only when it names this copy.
  ReadRegStr $0 HKCU "${RUN_KEY}" "${APP}"
  ${If} $0 == '"$INSTDIR\Kestrova.exe"'
    DeleteRegValue HKCU "${RUN_KEY}" "${APP}"
  ${EndIf}
  Delete "$SMPROGRAMS\${APP}.lnk"
  Delete "$INSTDIR\Uninstall.exe"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ; Stays while it holds the user's settings or log.
  RMDir "$INSTDIR"
  ; Done, the window goes: nothing is left to choose.
  SetAutoClose true
SectionEnd

; The settings and the session log (with the note of the boot its last
; record belongs to, and what is known of each boot beyond its record): in
; the program's folder, or in the per-user folder when the program's could
; not be written.
Section /o "un.Settings and session log" UnSecData
  Delete "$INSTDIR\Kestrova.ini"
  Delete "$INSTDIR\Kestrova.log"
  Delete "$INSTDIR\Kestrova.boot"
  Delete "$INSTDIR\Kestrova.bootinfo"
  RMDir "$INSTDIR"
  Delete "$LOCALAPPDATA\${APP}\Kestrova.ini"
  Delete "$LOCALAPPDATA\${APP}\Kestrova.log"
  Delete "$LOCALAPPDATA\${APP}\Kestrova.boot"
  Delete "$LOCALAPPDATA\${APP}\Kestrova.bootinfo"
  RMDir "$LOCALAPPDATA\${APP}"
SectionEnd

Function un.onInit
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/REMOVEDATA" $R1
  ${IfNot} ${Errors}
    SectionSetFlags ${UnSecData} ${SF_SELECTED}
  ${EndIf}
FunctionEnd
