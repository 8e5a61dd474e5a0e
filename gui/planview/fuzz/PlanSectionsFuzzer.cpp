// Section arrays (the program folder's Surface.csv of the grid rows) as the plan view reads
// them at every repaint, with the block flags drawn on a small grid of four rows.
#include "FuzzEnvironment.h"
#include "ImageSurface.h"
#include "TMeshGenerateInfo.h"
#include "TRCalcData.h"
#include "TRProject.h"
#include "TfrmDrawMesh_GDI.h"

#include <memory>

namespace {

constexpr int kRows = 4;
constexpr int kColumns = 3;

struct Plan {
    TRProject project;
    ImageSurface view, mesh;
    std::unique_ptr<TfrmDrawMesh_GDI> renderer;

    explicit Plan(const QString& folder)
    {
        project.ProgramDir = folder + "/";
        project.DataDir = folder + "/Data.file/";
        TRCalcData& grid = *project.CalcData;
        grid.NI = kRows;
        grid.NJ = kColumns;
        grid.ResizeNodes(kRows, kColumns);
        for (int i = 0; i < kRows; ++i) {
            for (int j = 0; j < kColumns; ++j) {
                TRCalcDataUnit& u = *grid.GetUnitByIJ(i, j);
                u.I = i + 1;
                u.J = j + 1;
                u.X = 20.0 * j;
                u.Y = 100.0 * i;
            }
        }
        project.SurEdit->GenerateInfo->Block = {1, 1};
        view.setImageSize(160, 120);
        mesh.setImageSize(160, 120);
        renderer = std::make_unique<TfrmDrawMesh_GDI>(&view, &mesh);
        renderer->Project = &project;
        TfrmDrawMesh_GDI::SetFitRect({0.0L, 0.0L}, {40.0L, 300.0L});
        TfrmDrawMesh_GDI::SetImgRect({0.0L, 0.0L}, {40.0L, 300.0L});
        TfrmDrawMesh_GDI::Loaded() = true;
        TfrmDrawMesh_GDI::FlagMode() = true;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment& env = FuzzEnvironment::instance();
    // Kept to the end of the process, as the application is: widgets go before Qt's globals.
    static Plan& plan = *new Plan(env.folder());
    env.write(QStringLiteral("Surface.csv"), data, size);
    plan.renderer->Show();
    return 0;
}
