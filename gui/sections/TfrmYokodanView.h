#pragma once

#include "TfrmYokodanEdit.h"

// The viewer of the surveyed cross-sections of wizard step 2, before the grid exists: the
// survey-section editor's chart, lists, flag markers and table without any editing. It never
// changes the project, regenerates nothing and writes no file; distances are always in km.
// Created once by the program body and shown many times.
class TfrmYokodanView : public TfrmYokodanEdit {
    Q_OBJECT
public:
    explicit TfrmYokodanView(QWidget* parent = nullptr);
};
