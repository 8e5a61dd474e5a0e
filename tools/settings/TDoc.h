#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// The document of a settings dialog (lonset, xsset, planset): what the dialog read from
// POST.ini, the result file and Distance.txt, and what the user chose. A plain data class
// that the dialog window creates at start-up and owns until the program ends.

namespace veks::settings {

struct TSectionRow {
    QString Number;    // section number text (field 0 of its Distance.txt row)
    QString Distance;  // distance text [km] (field 1)
    QString Comment;
    int Drawn = 1;     // 1 drawn, 0 not
    int Side = 0;      // 0 left, 1 right
};

struct TDoc {
    QString ProjectName;
    QString CaseTitle;
    QString ResultPath;
    QString DistancePath;
    std::vector<TSectionRow> Sections;
    QStringList Times;        // time text of every complete result block
    int NI = 0;               // nodes along the river
    int NJ = 0;               // nodes across
    QString OutputInterval;   // planset: output interval of the result file, whole seconds
    QStringList ColumnNames;  // planset: caption fields of the first block
    QString StartItem;
    QString EndItem;
    std::vector<int> Chosen;  // chosen numbers (item index + 1)
    QStringList Head;         // the four head lines of the settings file
};

}  // namespace veks::settings
