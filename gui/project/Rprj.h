#pragma once

#include <QString>
#include <vector>

// Free helpers and program-wide data of the project unit: rounding, file size, the packed-file
// test, the grid renderer's section arrays and the longitudinal division counts of Split.txt.

// Truncation of X + H (X >= 0) or X - H (X < 0); H = 0.5 rounds halves away from zero.
// A value that is not a number or beyond the 64-bit range gives 0.
int RoundOff(long double X, long double H);

// Size of a file in bytes, -1 when there is none (folders count as found).
int FileSizeOf(const QString& path);

// True when the first line of the file, trimmed, does not begin with "[" (an empty first line
// counts as packed). A file that is missing or unreadable gives false and sets *ok to false.
bool IsPackedFile(const QString& path, bool* ok = nullptr);

// True when the file is a project file: a regular file of UTF-8 text in five lines (author,
// creation date, engine caption, engine program, comment), each ended by a line end, with no
// control character inside a line. A file cut short or of other bytes is none.
bool IsProjectFile(const QString& path);

// Trims blanks and control characters at both ends, as the text readers of the system do.
QString TrimText(const QString& text);

// The current date and time, and the date alone, as the system writes them in its files.
QString NowDateTimeText();
QString TodayText();

// The project unit's message of key in the [Rprj] section of the language file.
QString RprjText(const char* key);
// The caption of the grid generator's messages, from the language file.
QString GenerateErrorCaption();

// The file-name part of a path, for "/" and stored "\" separators alike.
QString FileNamePart(const QString& path);

// True when the file or folder exists and its mode bits let nobody write it: the user marked
// it read-only, and it is left alone also by a superuser whom the permissions do not bind.
bool MarkedReadOnly(const QString& path);
// True when both paths name the same file: the same text, or the same file on disk.
bool SameFilePath(const QString& a, const QString& b);

// Copies a file's bytes over the target, written at once; a file copied onto itself is left
// alone (true when it is a file).
bool CopyFileOver(const QString& source, const QString& target);

// The grid renderer's section arrays, filled by TRProject::ReadSectionArrays.
// Each section holds as many point slots as its widest row (at least one).
struct TSectionArrays {
    std::vector<double> Distance;   // distance of the section [km]
    std::vector<double> Spacing;    // second header value
    std::vector<double> X1, Y1, X2, Y2;   // plan end points [m]
    std::vector<int> Count;         // point count of the header
    std::vector<std::vector<long double>> Lateral;     // [s][p], lateral position [m]
    std::vector<std::vector<long double>> Elevation;   // [s][p], elevation [m]
    std::vector<std::vector<double>> Roughness;        // [s][p], third value of the point
    std::vector<std::vector<int>> Flags;               // [s][p], block-division flag
    // Both designate Distance after a read.
    const std::vector<double>* DistanceA = nullptr;
    const std::vector<double>* DistanceB = nullptr;

    int SectionCount() const { return static_cast<int>(Distance.size()); }
    void clear();
};

extern TSectionArrays SectionArrays;

// Longitudinal division count of each range as the division dialog first confirmed them for the
// current project; Save writes them to Split.txt once.
extern std::vector<int> SplitFileCounts;

// The step wizard's current step (0 none, 1 to 6).
extern unsigned char WizardStep;

// 1 when the current project was opened from the title screen.
extern int OpenedFromTitle;
