/*
 * Writes a plain-text record of a run's settings to the result path with ".txt" appended, going
 * straight down the page through one LineFile. The scalar settings come first as labelled lines,
 * then three tables with j rising down the page and i falling from left to right. TableRows lays
 * out every table row and takes the cell format as a callable, so the tables share one wrapping
 * rule.
 */
#include "RunSummary.h"

#include "FixedFormat.h"
#include "LineFile.h"

namespace veks::solver {

using engines::FormatFixed;
using engines::FormatInteger;

namespace {

constexpr int kPerLine = 300;

// Strips trailing blanks only, not tabs; text that is all blanks or empty gives an empty string.
std::string TrimEnd(const std::string& text)
{
    const std::size_t last = text.find_last_not_of(' ');
    return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

// A table row of i = mx down to 1, at most 300 values a line; continuation lines begin with
// five blanks, like the column-number lines.
template <typename Cell>
void TableRows(engines::LineFile& file, const SolverState& s, const std::string& lead,
               Cell cell)
{
    std::string line = lead;
    int count = 0;
    for (int i = s.mx; i >= 1; --i) {
        line += cell(i);
        // The test i > 1 keeps a row that ends exactly at the limit from leaving an empty
        // continuation line. With mx = 700 the breaks fall after i = 401 and i = 101, giving 300,
        // 300 and 100 values; with mx = 300 there is no break.
        if (++count == kPerLine && i > 1) {
            file.line(line);
            // A row without a lead continues without blanks, so the digits of the flag table stay
            // aligned.
            line = std::string(lead.empty() ? 0 : 5, ' ');
            count = 0;
        }
    }
    file.line(line);
}

}  // namespace

bool WriteRunSummary(const std::string& resultPath, const RunFiles& files,
                     const SolverState& s, const SolverParams& p)
{
    engines::LineFile file;
    if (!file.open(resultPath + ".txt"))
        return false;
    file.line("計算ケース名:" + TrimEnd(files.case_title));
    file.line("");
    file.line("パラメータファイル名:" + files.param_file);
    file.line("地盤データファイル名:" + files.grid_file);
    file.line("ハイドロデータファイル名:" + files.hydro_file);
    file.line("出力ファイル名:" + resultPath);
    file.line("");
    file.line("メッシュ数：" + FormatInteger(s.mx, 5) + FormatInteger(s.ny, 5));
    file.line("タイムステップ：dt=" + FormatFixed(p.dt, 15, 8));
    file.line("計算終了時間：" + FormatInteger(p.nt, 10));
    file.line("計算出力開始：" + FormatInteger(p.n_out0, 10));
    file.line("計算出力間隔：" + FormatInteger(p.n_outint, 10));
    file.line("河床変動計算開始：" + FormatInteger(p.n_bed0, 10));
    if (p.ibed == 1) {
        file.line("河床変動計算あり");
        // Any other iform writes no formula line.
        if (p.iform == 1)
            file.line("掃流砂式：meyer-peter muller");
        else if (p.iform == 2)
            file.line("掃流砂式：芦田・道上");
    }
    file.line("水平渦動粘性係数のα：" + FormatFixed(p.alpha, 10, 4));
    file.line("数値粘性の係数：" + FormatFixed(p.nu_num, 10, 4));

    file.line("");
    file.line("洗掘可否フラグ");
    for (int j = 1; j <= s.ny; ++j)
        TableRows(file, s, "", [&](int i) { return FormatInteger(s.bedflag[s.cell(i, j)], 1); });

    auto columnNumbers = [&] {
        TableRows(file, s, "     ", [](int i) { return FormatInteger(i, 7); });
    };
    file.line("");
    file.line("粗度係数設定");
    columnNumbers();
    for (int j = 1; j <= s.ny; ++j) {
        // The row number is 5 wide and each value 7, matching the blanks and widths of the
        // column-number line above.
        TableRows(file, s, FormatInteger(j, 5),
                  [&](int i) { return FormatFixed(s.n[s.cell(i, j)], 7, 4); });
    }
    file.line("");
    file.line("植生設定");
    columnNumbers();
    for (int j = 1; j <= s.ny; ++j) {
        TableRows(file, s, FormatInteger(j, 5),
                  [&](int i) { return FormatFixed(s.veg[s.cell(i, j)], 7, 2); });
    }
    // The state is taken before closing, and close() stands first in the return so that it runs
    // even after a failed write.
    const bool ok = file.good();
    return file.close() && ok;
}

}  // namespace veks::solver
