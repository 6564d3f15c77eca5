@echo off
rem Eine Konsole fuer wirkpult: der Compiler und bau auf dem PATH, UTF-8 als Codepage.
rem   start.bat          (Doppelklick) eine Konsole im Ordner des Bausatzes
rem   start.bat BEFEHL   fuehrt BEFEHL so im aktuellen Ordner aus und endet mit seinem Status
rem Diese Datei bleibt in ASCII: cmd liest sie in der Codepage der Konsole.
setlocal
if not exist "%~dp0bin\bau.exe" (
  echo   wirkpult: hier fehlt bin\bau.exe. Packe die Zip-Datei erst ganz aus und starte dann
  echo   start.bat im ausgepackten Ordner wirkpult.
  pause
  exit /b 1
)
set "PATH=%~dp0bin;%PATH%"
chcp 65001 >nul
if "%~1"=="" goto konsole
%*
exit /b %errorlevel%

:konsole
cd /d "%~dp0"
title wirkpult
echo.
echo   wirkpult: "bau" uebersetzt main.cpp in diesem Ordner und startet das Programm.
echo   Ein Programm in einem anderen Ordner: cd ORDNER, dann bau. Mehr in LIESMICH.txt.
echo.
cmd /k
