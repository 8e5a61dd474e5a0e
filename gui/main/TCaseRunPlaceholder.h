#pragma once

#include "TCaseRunSeam.h"

#include <QStringList>

// The case tree and run until they land: no run is ever active; records the calls.
class TCaseRunPlaceholder : public TCaseRunSeam {
public:
    void Bind(TfrmMain&, TRProject&, QTimer*, QTimer*) override { Calls << "Bind"; }
    bool BatchActive() override { return false; }
    void LockForRun() override { Calls << "LockForRun"; }
    void TimerXTimer() override { Calls << "TimerXTimer"; }
    void Timer4Timer() override { Calls << "Timer4Timer"; }
    void Timer5Timer() override { Calls << "Timer5Timer"; }
    void ShowCaseTree() override { Calls << "ShowCaseTree"; }
    void ShowRunDialog() override { Calls << "ShowRunDialog"; }
    void ShowResult(int tool) override { Calls << QStringLiteral("ShowResult%1").arg(tool); }
    void CloseCaseTree() override { Calls << "CloseCaseTree"; }

    QStringList Calls;
};
