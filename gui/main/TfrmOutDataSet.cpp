/*
 * Outputs the project's data set either as one plot file for the viewer or as separate files,
 * depending on the selected tab. Button1Click turns the combo row into a case index and passes it
 * to printListings or writeFiles. Printing builds pages in the project's shared PlotLib: first one
 * figure per captioned attribute, drawn by DrawAttributePage and its mark methods, then the text
 * listings. The mark methods depend on m_figureDef and FigureAttr, which DrawAttributePage sets
 * beforehand. FormShow has to run before each showing to fill the case list and enable the run
 * button.
 */
#include "TfrmOutDataSet.h"

#include "DialogRows.h"
#include "FileDialogTexts.h"
#include "LangText.h"
#include "MessageService.h"
#include "PlotDocument.h"
#include "TRCalcData.h"
#include "TRParamData.h"
#include "TRParamList.h"
#include "TRProject.h"
#include "TVanteoLib.h"
#include "TVanteoPage.h"
#include "TfrmVanteo.h"
#include "TranslateForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

// Plan-view pixels per millimetre of the plot file: the figure reproduces the plan on screen.
constexpr double kPixelsPerMm = 2.359;

// Builds the text key from the number: outText(6) looks up "str6", the heading of the write error
// messages.
QString outText(int n)
{
    return GetLangText(QStringLiteral("OutDataSet"), QStringLiteral("str%1").arg(n));
}

// Boxes start checked, and FormShow does not check them again, so the user's choices last as long
// as the dialog object.
QCheckBox* checkBox(QWidget* parent, const char* name, const QString& text)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(true);
    return box;
}

}  // namespace

TfrmOutDataSet::TfrmOutDataSet(TRProject& project, QWidget* parent)
    : QDialog(parent)
    , m_project(project)
{
    setObjectName(QStringLiteral("frmOutDataSet"));
    setWindowTitle(QStringLiteral("データセット出力"));
    auto* column = new QVBoxLayout(this);
    TabControl1 = new QTabBar(this);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    TabControl1->addTab(QStringLiteral("印刷"));
    TabControl1->addTab(QStringLiteral("ファイル出力"));
    column->addWidget(TabControl1);
    CheckBox5 = checkBox(this, "CheckBox5", QStringLiteral("属性図"));
    CheckBox1 = checkBox(this, "CheckBox1", QStringLiteral("格子データ (calcdata.txt)"));
    CheckBox2 = checkBox(this, "CheckBox2", QStringLiteral("辺の属性データ (LineParameter.dat)"));
    for (QCheckBox* b : {CheckBox5, CheckBox1, CheckBox2})
        column->addWidget(b);
    GroupBox1 = new QGroupBox(QStringLiteral("計算ケース"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* group = new QVBoxLayout(GroupBox1);
    ComboBox1 = new QComboBox(GroupBox1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    group->addWidget(ComboBox1);
    CheckBox3 = checkBox(GroupBox1, "CheckBox3", QStringLiteral("パラメータ (Case.dat)"));
    CheckBox4 = checkBox(GroupBox1, "CheckBox4", QStringLiteral("境界条件データ (HQ.dat)"));
    CheckBox6 = checkBox(GroupBox1, "CheckBox6", QStringLiteral("計算結果 (Case.out)"));
    for (QCheckBox* b : {CheckBox3, CheckBox4, CheckBox6})
        group->addWidget(b);
    column->addWidget(GroupBox1);
    Button1 = new QPushButton(QStringLiteral("実行"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("キャンセル"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    AddButtonRow(column, Button1, Button2);
    SaveDialog1 = new FileDialogTexts(QStringLiteral("SaveDialog1"), this);
    // A replaceable function: printListings calls whatever is stored here and skips the viewer if
    // it is empty.
    OpenViewer = [](const QString& plotFile, const QString& caption) -> QWidget* {
        return TVanteoLib::ShowViewer(plotFile, caption);
    };
    connect(TabControl1, &QTabBar::currentChanged, this, &TfrmOutDataSet::TabControl1Change);
    connect(Button1, &QPushButton::clicked, this, &TfrmOutDataSet::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TfrmOutDataSet::Button2Click);
    resize(360, 300);
}

void TfrmOutDataSet::FormShow()
{
    Button1->setEnabled(true);
    FillCaseChoice(ComboBox1, *m_project.ParamList);
    TranslateForm(QStringLiteral("frmOutDataSet"));
    // Window translation knows no tab bar: its two tabs are looked up here.
    for (int tab = 0; tab < 2; ++tab) {
        const QString text = GetLangText(QStringLiteral("frmOutDataSet"),
                                         QStringLiteral("TTabControl.TabControl1.Tab_%1").arg(tab));
        if (!text.isEmpty())
            TabControl1->setTabText(tab, text);
    }
    // currentChanged is emitted on a change of tab, so the tab already showing needs this direct
    // call.
    TabControl1Change();
}

void TfrmOutDataSet::TabControl1Change()
{
    // Attribute figures belong to the print tab (index 0); writeFiles does not look at this box.
    CheckBox5->setEnabled(TabControl1->currentIndex() == 0);
}

void TfrmOutDataSet::Button2Click()
{
    done(2);
}

void TfrmOutDataSet::Button1Click()
{
    Button1->setEnabled(false);
    // Paints the disabled button at once; a queued update would wait until this handler has
    // finished its work. FormShow enables the button again.
    Button1->repaint();
    // A row at or past the case count becomes -1, as does an empty selection, and -1 leaves out
    // the case files. With 3 cases, rows 0 to 2 pass through and row 3 gives -1.
    const int k = ComboBox1->currentIndex() < m_project.ParamList->Count()
                      ? ComboBox1->currentIndex()
                      : -1;
    if (TabControl1->currentIndex() == 0)
        printListings(k);
    else
        writeFiles(k);
    // Result 1 means the run button was used; failures have been reported by message before this
    // point.
    done(1);
}

void TfrmOutDataSet::printListings(int k)
{
    TRProject& p = m_project;
    TPlotDocument& doc = *p.PlotLib;
    doc.ClearPages();
    TRCalcData& grid = *p.CalcData;
    if (CheckBox5->isChecked()) {
        // The signed type makes an empty definition list give -1, so the loop does not run.
        const int last = int(grid.AttrDefs.size()) - 1;
        for (int i = 0; i <= last; ++i) {
            if (grid.AttrDefs[size_t(i)].Caption.isEmpty())
                continue;
            TVanteoPage* page = doc.CurrentPage();
            if (!page)
                break;
            // The background picture is kept in screen pixels with Scale in percent, while the
            // page takes millimetres. A SizeX of 1000 at Scale 50 gives 500 pixels, or about 212
            // mm.
            const TRSurEdit& s = *p.SurEdit;
            if (s.Visible == 1)
                page->AddImage(s.Contrast, p.DataDir + s.FileName,
                               (s.OffsetX + s.TuneX) / kPixelsPerMm,
                               (s.OffsetY + s.TuneY) / kPixelsPerMm,
                               s.SizeX * s.Scale / 100 / kPixelsPerMm,
                               s.SizeY * s.Scale / 100 / kPixelsPerMm, s.Rotation,
                               s.RotBaseX / kPixelsPerMm, s.RotBaseY / kPixelsPerMm);
            // ListTextHeight is project state that the mark methods read for their numbers; it is
            // raised to 4 below, before the listings.
            p.ListTextHeight = 1;
            // Pen 1 has to be set up on each page before drawing, because markColour just changes
            // its colour.
            page->AddNewPen(1);
            page->AddPenWidth(1, 2);
            DrawAttributePage(i);
            if (i != last)
                doc.AddPage();
        }
    }
    p.ListTextHeight = 4;
    if (CheckBox1->isChecked()) {
        // Written afresh so that the listing shows the grid now in memory. LineParameter.dat and
        // the case files below are printed as they stand on disk.
        grid.SaveToFile(p.ProgramDir + "calcdata.txt");
        p.PrintTextFile(p.ProgramDir + "calcdata.txt", outText(1));
    }
    if (CheckBox2->isChecked())
        p.PrintTextFile(p.DataDir + "LineParameter.dat", outText(2));
    if (k >= 0) {
        const TRParamData& c = *p.ParamList->GetCase(k);
        const QString folder = p.DataDir + c.Folder;
        const QString head = c.Title + QStringLiteral("：");
        if (CheckBox3->isChecked())
            p.PrintTextFile(folder + "Case.dat", head + outText(3));
        if (CheckBox4->isChecked())
            p.PrintTextFile(folder + "HQ.dat", head + outText(4));
        if (CheckBox6->isChecked())
            p.PrintTextFile(folder + "Case.out", head + outText(5));
    }
    // A page added after a figure can stay blank, for instance when the definitions that follow
    // have no caption and no listing is chosen.
    doc.DropEmptyLastPage();
    const QString plot = p.ProgramDir + "DatSet.plt";
    if (!doc.WritePlotFile(plot)) {
        ShowError(outText(6) + "\n" + plot, windowTitle());
        return;
    }
    if (OpenViewer)
        OpenViewer(plot, windowTitle());
}

QString TfrmOutDataSet::chooseFile(const QString& name)
{
    FileQuestion question = SaveDialog1->question(m_project.LookUpDir, name);
    return MessageService::instance().saveFileName(question);
}

// Offers a save dialog for each checked item in turn, and gathers the failures so that one message
// at the end lists them all.
void TfrmOutDataSet::writeFiles(int k)
{
    TRProject& p = m_project;
    QStringList failed;
    auto save = [&](QCheckBox* box, const QString& name, const std::function<bool(QString)>& write) {
        if (!box->isChecked())
            return;
        const QString path = chooseFile(name);
        // An empty path skips the item without counting it as a failure; the write runs just for a
        // chosen path.
        if (!path.isEmpty() && !write(path))
            failed << path;
    };
    save(CheckBox1, QStringLiteral("calcdata.txt"),
         [&](const QString& path) { return p.CalcData->SaveToFile(path); });
    save(CheckBox2, QStringLiteral("LineParameter.dat"),
         [&](const QString& path) { return p.CalcData->LineAttr.SaveToFile(path); });
    if (k >= 0) {
        TRParamData& c = *p.ParamList->GetCase(k);
        save(CheckBox3, QStringLiteral("Case.dat"),
             [&](const QString& path) { return c.SaveToFile(path); });
        save(CheckBox4, QStringLiteral("HQ.dat"),
             [&](const QString& path) { return c.HQ.SaveToFile(path); });
        // The result file is copied from the case folder, whereas the items above are written from
        // the objects in memory.
        save(CheckBox6, QStringLiteral("Case.out"), [&](const QString& path) {
            return p.CopyFile(p.DataDir + c.Folder + "Case.out", path);
        });
    }
    if (!failed.isEmpty())
        ShowError(outText(6) + "\n" + failed.join('\n'), windowTitle());
}

// Draws definition i on the current page. m_figureDef keeps the definition index, which decides
// between numbers and marks, and FigureAttr the place where the values lie: a LineAttr item for
// edges, a node attribute slot otherwise.
void TfrmOutDataSet::DrawAttributePage(int i)
{
    TRCalcData& grid = *m_project.CalcData;
    const TAttrType& def = grid.AttrDefs[size_t(i)];
    m_figureDef = i;
    if (def.IsEdge) {
        // Count() stands for "not found": if no caption matches, DrawEdgeMark rejects this index
        // and the edges stay undrawn. The first match wins.
        FigureAttr = grid.LineAttr.Count();
        for (int a = 0; a < grid.LineAttr.Count(); ++a) {
            if (grid.LineAttr.GetItem(a)->Caption == def.Caption) {
                FigureAttr = a;
                break;
            }
        }
        for (int e = 0; e < grid.LineAttr.EdgeCount(); ++e)
            DrawEdgeMark(-1, -1, e);
        return;
    }
    FigureAttr = 0;
    // SlotDef maps a slot to its definition, so the search runs backwards from i; both bounds
    // matter because AttrCount and the vector size are separate values.
    for (int slot = 0; slot < grid.AttrCount && slot < int(grid.SlotDef.size()); ++slot) {
        if (grid.SlotDef[size_t(slot)] == i) {
            FigureAttr = slot;
            break;
        }
    }
    for (int n = 0; n < grid.NodeCount && n < int(grid.Nodes.size()); ++n)
        DrawNodeMark(n);
}

// Recolours pen 1 for the next mark: red for a nonzero value, dark blue for zero. It uses the
// current page unchecked, so callers test that page first.
void TfrmOutDataSet::markColour(double v)
{
    TVanteoPage* page = m_project.PlotLib->CurrentPage();
    if (v != 0)
        page->AddPenColor(1, 255, 0, 0);
    else
        page->AddPenColor(1, 0, 0, 128);
}

// Marks one node with its number if the attribute is real, or with a small circle coloured by
// value. n has to be a valid node index, which the loop in DrawAttributePage ensures.
void TfrmOutDataSet::DrawNodeMark(int n)
{
    TRProject& p = m_project;
    TVanteoPage* page = p.PlotLib->CurrentPage();
    if (!page || FigureAttr < 0 || FigureAttr >= int(TRCalcDataUnit::AttrSlots))
        return;
    const QPoint pixel = p.NodeToImagePoint(n);
    const double x = pixel.x() / kPixelsPerMm;
    const double y = pixel.y() / kPixelsPerMm;
    const double v = p.CalcData->Nodes[size_t(n)].Attr[size_t(FigureAttr)];
    markColour(v);
    if (p.CalcData->AttrDefs[size_t(m_figureDef)].IsReal) {
        // Format 'g' keeps six significant digits by default, so 1234567 prints as 1.23457e+06.
        page->AddText(QString::number(v, 'g'), x, y, p.ListTextHeight, 0.0);
        return;
    }
    // A radius of 2 screen pixels, about 0.85 mm on the page.
    const double r = 2 / kPixelsPerMm;
    page->AddEllipse(1, 0, x - r, y - r, x + r, y + r, 0.0, 0);
}

// Marks edge e between nodes a and b. A negative a or b is replaced by the edge's own start or end
// node, which is how DrawAttributePage calls it.
void TfrmOutDataSet::DrawEdgeMark(int a, int b, int e)
{
    TRProject& p = m_project;
    TVanteoPage* page = p.PlotLib->CurrentPage();
    TRCalcData& grid = *p.CalcData;
    if (e < 0 || !page || FigureAttr < 0 || FigureAttr >= grid.LineAttr.Count())
        return;
    const TRLineAttrItem& attr = *grid.LineAttr.GetItem(FigureAttr);
    // The caller loops to the common EdgeCount(), so the units of this item are checked
    // separately.
    if (e >= attr.UnitCount())
        return;
    const TRLineAttrUnit& edge = attr.Units[size_t(e)];
    // Edge ends are stored as 1-based grid positions, while node indices start at 0 with NJ nodes
    // per row: js = 3, is = 4 and NJ = 10 give 2 * 10 + 3 = 23.
    if (a < 0)
        a = (edge.js - 1) * grid.NJ + (edge.is - 1);
    if (b < 0)
        b = (edge.je - 1) * grid.NJ + (edge.ie - 1);
    const QPoint pa = p.NodeToImagePoint(a);
    const QPoint pb = p.NodeToImagePoint(b);
    const double x1 = pa.x() / kPixelsPerMm, y1 = pa.y() / kPixelsPerMm;
    const double x2 = pb.x() / kPixelsPerMm, y2 = pb.y() / kPixelsPerMm;
    markColour(edge.Value);
    if (grid.AttrDefs[size_t(m_figureDef)].IsReal) {
        // A real value is written at the middle of the edge in place of the line.
        page->AddText(QString::number(edge.Value, 'g'), (x1 + x2) / 2, (y1 + y2) / 2,
                      p.ListTextHeight, 0.0);
        return;
    }
    page->AddLine(3, x1, y1);
    page->AddLine(2, x2, y2);
}
