/*
 * Asks for the calculation engine and the cross-section file of a new project and, on OK, switches
 * the project to that engine. FormShow loads the controls from the project, Button1Click replaces
 * the path in Edit1, and Button2Click checks the path, sets m_format and commits the engine by
 * writing the system settings and reading them back. SystemSettingsPath therefore has to be set
 * before OK is pressed. The section file is not loaded here: SourceFile() and Format() hand it to
 * the caller. Cancel just rejects and leaves the project as it was.
 */
#include "TfrmNewDlg.h"

#include "FileDialogTexts.h"
#include "ImageSurface.h"
#include "LabeledEdit.h"
#include "LangText.h"
#include "MessageService.h"
#include "PackFile.h"
#include "Rprj.h"
#include "TRMeshData.h"
#include "TRParamData.h"
#include "TRParamList.h"
#include "TRProject.h"
#include "TVeksPlugin.h"
#include "TranslateForm.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

TfrmNewDlg::TfrmNewDlg(TRProject& project, QWidget* parent)
    : QDialog(parent), m_project(project)
{
    setObjectName(QStringLiteral("frmNewDlg"));
    setWindowTitle(QStringLiteral("新規プロジェクト"));
    Image1 = new ImageSurface(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(380, 165);
    Image1->setImageSize(380, 165, Qt::white);
    LabeledEdit1 = new LabeledEdit(QStringLiteral("LabeledEdit1"), this);
    LabeledEdit1->edit()->setReadOnly(true);
    Label1 = new QLabel(QStringLiteral("計算エンジン"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("横断面ファイル"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    Button1 = new QPushButton(QStringLiteral("参照..."), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("OK"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button3 = new QPushButton(QStringLiteral("キャンセル"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    OpenDialog1 = new FileDialogTexts(QStringLiteral("OpenDialog1"), this);
    OpenDialog1->setFilter(QStringLiteral("Section data (*.csv);;Fixed-column sections (*.dat)"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(Image1, 0, 0, 1, 3);
    grid->addWidget(LabeledEdit1, 1, 0, 1, 3);
    grid->addWidget(Label1, 2, 0);
    grid->addWidget(ComboBox1, 2, 1, 1, 2);
    grid->addWidget(Label2, 3, 0);
    grid->addWidget(Edit1, 3, 1);
    grid->addWidget(Button1, 3, 2);
    Label1->setBuddy(ComboBox1);
    Label2->setBuddy(Edit1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button2);
    buttons->addWidget(Button3);
    grid->addLayout(buttons, 4, 0, 1, 3);

    connect(Button1, &QPushButton::clicked, this, &TfrmNewDlg::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TfrmNewDlg::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &QDialog::reject);
}

// Reads the edit itself, so a path browsed to before Cancel is still returned; check the dialog
// result first.
QString TfrmNewDlg::SourceFile() const
{
    return Edit1->text();
}

void TfrmNewDlg::FormShow()
{
    // An instance shown again would otherwise still carry Accepted from its last run.
    setResult(QDialog::Rejected);
    DrawCover();
    LabeledEdit1->setText(m_project.ProjectFile);
    ComboBox1->clear();
    const TVeksPlugin& engines = *m_project.CalcPlugins;
    for (int i = 0; i < engines.Count(); ++i)
        ComboBox1->addItem(engines.GetItem(i)->Caption);
    // Captions were added in list order, so this relies on Index being the item's position in that
    // list. Without a current engine the combo stays on row 0, which Qt selects when the first
    // item is added.
    if (const TVeksPluginItem* current = engines.Current())
        ComboBox1->setCurrentIndex(current->Index);
    Edit1->setText(m_project.MeshData->SourceFile);
    ComboBox1->setFocus();
    TranslateForm(QStringLiteral("frmNewDlg"));
}

void TfrmNewDlg::DrawCover()
{
    const QImage cover(m_project.ProgramDir + "jpg_Image/cover24.jpg");
    // Filling first leaves a plain white area when the picture is missing or unreadable, in which
    // case the QImage is null.
    Image1->fill(Qt::white);
    if (cover.isNull())
        return;
    QPainter painter(&Image1->image());
    // Drawing into the full rectangle stretches the cover to 380 x 165 without keeping its
    // proportions.
    painter.drawImage(Image1->image().rect(), cover);
    painter.end();
    Image1->update();
}

void TfrmNewDlg::Button1Click()
{
    const QString chosen = MessageService::instance().openFileName(
        OpenDialog1->question(FileDialogTexts::StartFolder(
            Edit1->text(), QFileInfo(QDir::cleanPath(m_project.ProjectFile)).absolutePath())));
    if (!chosen.isEmpty())
        Edit1->setText(chosen);
}

void TfrmNewDlg::Button2Click()
{
    if (Edit1->text().isEmpty()) {
        ShowMessage(GetLangText(QStringLiteral("NewDlg"), QStringLiteral("str1")), QString());
        Button1->setFocus();
        return;
    }
    // The picker reports no filter entry: a ".dat" file is a fixed-column file.
    m_format = QFileInfo(Edit1->text()).suffix().compare(QLatin1String("dat"),
                                                         Qt::CaseInsensitive) == 0
                   ? 1
                   : 0;
    TRProject& p = m_project;
    p.SelectEngine(ComboBox1->currentText());
    p.EngineCaption = p.GetCalcCur();
    // The choice goes into the file before the three lists are emptied, so that the read below
    // finds the new engine there.
    p.WriteSystemIni(SystemSettingsPath);
    p.CalcPlugins->Clear();
    p.PostPlugins->Clear();
    p.PrePlugins->Clear();
    p.ReadSystemIni(SystemSettingsPath);
    // Current() is asked after the re-read, since an item fetched before Clear() would belong to
    // the old list. The load is skipped when no engine is current or the project has no case to
    // receive the initial set.
    if (const TVeksPluginItem* engine = p.CalcPlugins->Current(); engine
        && p.ParamList->Count() > 0)
        p.ParamList->GetCase(0)->LoadFromFile(engine->InitSet,
                                              IsPackedFile(engine->InitSet) ? 1 : 0);
    p.LoadAttrDefs();
    p.LoadVerticAttrDefs();
    accept();
}
