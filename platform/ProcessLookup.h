#pragma once

#include <QString>
#include <QStringList>

// Running processes looked up by program name, from /proc.

// The process table read (default /proc); tests point it at a folder of their own, and an
// empty folder restores /proc.
void SetProcessTableFolder(const QString& folder);

// Program file names (folder stripped) of the processes this user can see.
QStringList RunningProgramNames();

// True when a running process's program file name equals name exactly (letter case counts).
bool IsProgramRunning(const QString& name);
