// The grid generator's operations of the project: regeneration from the sections and the
// division settings, the two refinements, the object-elevation pass and meshGenerate.ini.

#include "TRProject.h"

#include "GridGenerator.h"
#include "GridWorkData.h"
#include "LangText.h"
#include "MessageService.h"
#include "Rprj.h"
#include "TMeshGenerateInfo.h"
#include "TRCalcData.h"
#include "TRMeshData.h"
#include "TextFile.h"

namespace {

const QString SurfaceCsv = QStringLiteral("Surface.csv");
const QString CalcCsv = QStringLiteral("calcdata.csv");
const QString CalcTxt = QStringLiteral("calcdata.txt");

void showGenerateError(const QString& reasonKey)
{
    QString text = GetLangText(QStringLiteral("meshGenerate"), QStringLiteral("str1"));
    const QString reason = GetLangText(QStringLiteral("meshGenerate"), reasonKey);
    if (!reason.isEmpty())
        text += QLatin1Char('\n') + reason;
    ShowError(text, GenerateErrorCaption());
}

bool hasObjectElevation(const TRMeshDataItem& section)
{
    for (const TRMeshDataPoint& p : section.Points)
        if (p.ObjectElevation != 0.0)
            return true;
    return false;
}

} // namespace

bool TRProject::RegenerateGrid(uint8_t mode)
{
    if (!GenerateGrid(*SurEdit->GenerateInfo))
        return false;
    if (mode == 1) {
        // The project's grid keeps its node and edge attributes; only object elevations change.
        ApplyObjectElevations();
        return true;
    }
    if (!CalcData->LoadFromFile(ProgramDir + CalcTxt))
        return false;
    const int ni = CalcData->NI, nj = CalcData->NJ;
    CalcData->LineAttr.SetEdgeCount(ni * (nj - 1) + nj * (ni - 1));
    CalcData->LineAttr.BuildEdges(ni, nj);
    return true;
}

bool TRProject::GenerateGrid(const TMeshGenerateInfo& info)
{
    // Writing the work copy is no save of the project: the sections keep their mark of
    // unsaved changes, or Save would skip them.
    const bool modified = MeshData->Modified;
    MeshData->SaveToCsv(ProgramDir + SurfaceCsv, 1);
    MeshData->Modified = modified;
    if (!BuildGrid(info))
        return false;
    bool differ = false;
    for (int r = 1; r < info.SplitNum(); ++r)
        differ = differ || info.Split[std::size_t(r)] != info.Split[std::size_t(r) - 1];
    if (info.SplitNum() >= 2 && differ)
        RefinePerRange(info.SplitID, info.Split);
    else if (info.SplitNum() >= 1 && info.Split[0] > 1)
        RefineUniform();
    return true;
}

bool TRProject::BuildGrid(const TMeshGenerateInfo& info)
{
    TRMeshData sections;
    sections.NoErrorLog = true;
    sections.LoadFromFile(ProgramDir + SurfaceCsv, 0);
    const std::vector<GridSection> S = GridWorkData::sectionsOf(sections);

    QString reason;
    std::vector<GridSection> divided;
    for (const GridSection& s : S) {
        GridSection d;
        if (!GridGenerator::DivideSection(s, info, d, &reason)) {
            showGenerateError(reason);
            return false;
        }
        divided.push_back(std::move(d));
    }
    std::vector<GridSection> rows;
    std::vector<int32_t> stretchRows;
    if (!GridGenerator::BuildRows(divided, info, rows, stretchRows, &reason)) {
        showGenerateError(reason);
        return false;
    }

    TRMeshData rowData;
    GridWorkData::storeSections(rows, rowData);
    rowData.SaveToCsv(ProgramDir + CalcCsv, 0);
    TRCalcData grid;
    GridWorkData::storeNodes(GridGenerator::NodesFromRows(rows), grid);
    grid.Generated = true;
    grid.SaveGeneratedFile(ProgramDir + CalcTxt);
    return true;
}

namespace {

// The three work files as the refinements read them.
struct RefineInput {
    std::vector<GridSection> A;  // grid rows, first section first
    std::vector<GridSection> S;  // surveyed sections
    GridNodes G;                 // grid, last section first, end 2 first
};

RefineInput readRefineInput(const QString& folder)
{
    RefineInput in;
    TRMeshData rows, sections;
    rows.NoErrorLog = sections.NoErrorLog = true;
    rows.LoadFromFile(folder + CalcCsv, 0);
    sections.LoadFromFile(folder + SurfaceCsv, 0);
    in.A = GridWorkData::sectionsOf(rows);
    in.S = GridWorkData::sectionsOf(sections);
    TRCalcData grid;
    GridWorkData::setGeneratorAttrDefs(grid);
    grid.LoadFromFile(folder + CalcTxt);
    in.G = GridWorkData::nodesOf(grid);
    GridWorkData::takeAttributesFromRows(in.A, in.G);
    return in;
}

void writeRefineOutput(const QString& folder, const RefineInput& in)
{
    TRCalcData grid;
    GridWorkData::storeNodes(in.G, grid);
    grid.Generated = true;
    grid.SaveToFile(folder + CalcTxt);
    TRMeshData sections, rows;
    GridWorkData::storeSections(in.S, sections);
    sections.SaveToCsv(folder + SurfaceCsv, 0);
    GridWorkData::storeSections(in.A, rows);
    rows.SaveToCsv(folder + CalcCsv, 0);
}

// Reads the work files, refines them when they hold a grid of the rows, and writes them back.
template <typename Refine>
void refineWorkFiles(const QString& folder, Refine refine)
{
    RefineInput in = readRefineInput(folder);
    if (in.A.size() < 2 || in.S.size() < 2 || in.G.NI != int32_t(in.A.size()))
        return;
    refine(in);
    writeRefineOutput(folder, in);
}

} // namespace

void TRProject::RefineUniform()
{
    refineWorkFiles(ProgramDir,
                    [](RefineInput& in) { GridGenerator::RefineUniform(in.A, in.S, in.G); });
}

void TRProject::RefinePerRange(const std::vector<int32_t>& SplitID,
                               const std::vector<int32_t>& Split)
{
    // The section rows are found by their end points rather than counted from the ranges, so
    // that they hold whichever end of the grid the counting starts from.
    (void)SplitID;
    (void)Split;
    refineWorkFiles(ProgramDir, [](RefineInput& in) {
        const std::vector<int32_t> sectionRows = GridGenerator::SectionRowsByEnds(in.A, in.S);
        GridGenerator::RefinePerRange(in.A, in.S, in.G, sectionRows);
    });
}

void TRProject::ApplyObjectElevations()
{
    bool any = false;
    for (int s = 0; s < MeshData->Count() && !any; ++s)
        any = hasObjectElevation(*MeshData->GetItem(s));

    if (any) {
        TMeshGenerateInfo pass;
        pass.SetSplitNum(1);
        pass.Block = SurEdit->GenerateInfo->Block;
        MeshData->SaveObjectCsv(ProgramDir + SurfaceCsv, 1);
        WriteMeshGenerateIni(pass);

        // Each section with objects sets the elevations of its own grid row from its
        // object-elevation profile, divided as the generator divides it; other rows keep theirs.
        TRMeshData profiles;
        profiles.NoErrorLog = true;
        profiles.LoadFromFile(ProgramDir + SurfaceCsv, 0);
        const std::vector<GridSection> S = GridWorkData::sectionsOf(profiles);
        const int nj = CalcData->NJ;
        for (int s = 0; s < MeshData->Count() && s < int(S.size()); ++s) {
            if (!hasObjectElevation(*MeshData->GetItem(s)))
                continue;
            const int row = GridWorkData::sectionRow(*MeshData->GetItem(s), *CalcData);
            GridSection divided;
            if (row < 0 ||
                !GridGenerator::DivideSection(S[std::size_t(s)], *SurEdit->GenerateInfo, divided,
                                              nullptr) ||
                int(divided.Points.size()) != nj)
                continue;
            // The project's grid runs from end 2 to end 1.
            for (int c = 0; c < nj; ++c)
                CalcData->GetUnitByIJ(row, c)->Z =
                    divided.Points[std::size_t(nj - 1 - c)].Elevation;
        }
    }
    CalcData->SaveToFile(ProgramDir + CalcTxt);
}

bool TRProject::WriteMeshGenerateIni(const TMeshGenerateInfo& info)
{
    const QString t = RprjText("str25");
    const QString key = t + QStringLiteral("=\t");
    auto quoted = [](const QString& path) { return QLatin1Char('"') + path + QLatin1Char('"'); };
    auto real = [](double v) { return QString::number(v, 'g', 15); };

    CrLfWriter out;
    out.line(quoted(ProgramDir + SurfaceCsv));
    out.line(key + QStringLiteral("2"));
    out.line(quoted(ProgramDir + CalcCsv));
    out.line(quoted(ProgramDir + CalcTxt));
    const int ranges = info.TwoPointSection == 0 ? info.SplitNum() : std::min(1, info.SplitNum());
    out.line(key + QString::number(info.TwoPointSection == 0 ? info.SplitNum() : 0));
    for (int r = 0; r < ranges; ++r)
        out.line(real(info.SplitP1[std::size_t(r)]) + QLatin1Char('\t') +
                 real(info.SplitP2[std::size_t(r)]) + QLatin1Char('\t') +
                 QString::number(info.Split[std::size_t(r)]));
    out.line(key + QString::number(info.BlockNum()));
    QString numbers;
    for (int b = 1; b <= info.BlockNum(); ++b)
        numbers += QString::number(b) + QLatin1Char(',');
    out.line(numbers + QStringLiteral("4"));
    for (int32_t steps : info.Block)
        out.line(key + QString::number(steps) + QStringLiteral("\t0"));
    return out.save(ProgramDir + QStringLiteral("meshGenerate.ini"));
}
