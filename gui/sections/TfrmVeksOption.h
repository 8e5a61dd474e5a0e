#pragma once

#include "TfrmRotSet.h"

// The options dialog of the main window: the bird's-eye view's rotation angle. Created once by
// the program body.
class TfrmVeksOption : public TfrmRotSet {
    Q_OBJECT
public:
    explicit TfrmVeksOption(QWidget* parent = nullptr);

    QLabel* Label1;
};
