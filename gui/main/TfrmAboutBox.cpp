/*
 * Builds the version box once and fills in its changing texts whenever it is shown. The
 * constructor lays out labels with fixed or empty text; showEvent then calls FormShow, which reads
 * the version texts, the project's comment and the program file's time, and translates the form
 * last.
 */
#include "TfrmAboutBox.h"

#include "TRProject.h"
#include "TranslateForm.h"
#include "VekSVersion.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

namespace {

QLabel* label(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

// The program's icon: a river bend over a bed line.
QPixmap programIcon()
{
    QPixmap icon(32, 32);
    icon.fill(Qt::white);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(30, 90, 200), 4));
    // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock, so 90 *
    // 16 is a quarter circle. The first arc runs from the right to the top of its rectangle, the
    // second from the left to the bottom.
    painter.drawArc(QRect(-6, 4, 30, 30), 0, 90 * 16);
    painter.drawArc(QRect(12, -2, 30, 30), 180 * 16, 90 * 16);
    painter.setPen(QPen(QColor(150, 110, 60), 2));
    painter.drawLine(2, 29, 30, 29);
    return icon;
}

}  // namespace

TfrmAboutBox::TfrmAboutBox(TRProject& project, QWidget* parent)
    : QDialog(parent)
    , m_project(project)
{
    setObjectName(QStringLiteral("frmAboutBox"));
    setWindowTitle(QStringLiteral("バージョン情報"));
    auto* grid = new QGridLayout(this);
    ProgramIcon = label(this, "ProgramIcon", QString());
    ProgramIcon->setPixmap(programIcon());
    ProductName = label(this, "ProductName", QStringLiteral("VekS"));
    Version = label(this, "Version", QString());
    MakeDate = label(this, "MakeDate", QString());
    Comments = label(this, "Comments", QString());
    Comments->setWordWrap(true);
    Copyright = label(this, "Copyright", QStringLiteral("Copyright (C) 2026 VekS"));
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    grid->addWidget(ProgramIcon, 0, 0, 3, 1, Qt::AlignTop);
    grid->addWidget(ProductName, 0, 1);
    grid->addWidget(Version, 1, 1);
    grid->addWidget(MakeDate, 2, 1);
    grid->addWidget(Comments, 3, 1);
    grid->addWidget(Copyright, 4, 1);
    grid->addWidget(OKButton, 5, 0, 1, 2, Qt::AlignHCenter);
    // Ends the dialog with 1, the value of QDialog::Accepted.
    connect(OKButton, &QPushButton::clicked, this, [this] { done(1); });
    setMinimumWidth(320);
}

void TfrmAboutBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TfrmAboutBox::FormShow()
{
    ProductName->setText(QStringLiteral(VEKS_FILE_DESCRIPTION));
    Version->setText(QStringLiteral(VEKS_VERSION));
    Comments->setText(m_project.SystemComment);
    // The date is the last change of the executable on disk, so it is the build date only as long
    // as the file keeps its time when it is copied.
    const QFileInfo program(QCoreApplication::applicationFilePath());
    MakeDate->setText(QLocale().toString(program.lastModified(), QLocale::ShortFormat));
    TranslateForm(QStringLiteral("frmAboutBox"));
}
