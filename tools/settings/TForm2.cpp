/*
 * Lets the user edit a copy of the document's section rows in a grid. The constructor fills the
 * grid from the document, and only OK writes back, so Cancel leaves the document as it was. The
 * window keeps a reference, so the document must outlive it.
 */
#include "TForm2.h"

#include "TSectionGrid.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace veks::settings {

TForm2::TForm2(TDoc& doc, QWidget* parent) : QDialog(parent), m_doc(doc)
{
    setObjectName(QStringLiteral("TForm2"));
    setWindowTitle(QString::fromUtf8("横断設定"));
    StringGrid1 = new TSectionGrid(QStringLiteral("ComboBox1"), this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    // The side words must be set before fill(), which writes them into the cells.
    StringGrid1->setSideWords(QString::fromUtf8("左"), QString::fromUtf8("右"),
                              QString::fromUtf8("－"));
    StringGrid1->fill(doc.Sections, {QStringLiteral("j"), QString::fromUtf8("距離標(km)"),
                                     QString::fromUtf8("横断の描画"),
                                     QString::fromUtf8("コメント")});
    // Wide enough for the headers within the window's 370 pixels.
    const int widths[] = {40, 96, 96, 110};
    for (int c = 0; c < 4; ++c)
        StringGrid1->SetColWidths(c, widths[c]);
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QString::fromUtf8("キャンセル"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(StringGrid1);
    layout->addLayout(buttons);
    resize(370, 516);
    connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm2::Button1Click()
{
    // Grid rows are matched to sections by position, so the section list must keep its order while
    // the window is open. Storing comes before accept(), so the caller finds the document updated
    // when exec() returns.
    StringGrid1->store(m_doc.Sections);
    accept();
}

}  // namespace veks::settings
