#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;

// A line edit with its own caption label above it. The owning window names the whole control
// (LabeledEdit1); translation sets the caption of the label.
class LabeledEdit : public QWidget {
    Q_OBJECT

public:
    LabeledEdit(const QString& name, QWidget* parent = nullptr);

    QLabel* label() const { return m_label; }
    QLineEdit* edit() const { return m_edit; }

    QString text() const;
    void setText(const QString& text);

private:
    QLabel* m_label;
    QLineEdit* m_edit;
};
