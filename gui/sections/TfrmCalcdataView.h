#pragma once

#include "TfrmCalcdataEdit.h"

// The viewer of the computational sections (wizard steps 3, 5 and 6, and step 2 once the grid
// exists): the computational-section editor's rows, overlay, view tools and table without any
// editing. It never moves a node, keeps no undo and writes no file. Created once by the program
// body and shown many times.
class TfrmCalcdataView : public TfrmCalcdataEdit {
    Q_OBJECT
public:
    explicit TfrmCalcdataView(QWidget* parent = nullptr);
};
