#include "TPlaceholderForm.h"

#include <QLabel>
#include <QVBoxLayout>

TPlaceholderForm::TPlaceholderForm(const QString& className, QWidget* parent)
    : QDialog(parent), m_className(className)
{
    // The component name is the class name without its leading T.
    setObjectName(className.mid(1));
    setWindowTitle(className);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(className, this));
}
