#pragma once

#include <QColor>
#include <QDialog>

class ImageSurface;
class QComboBox;
class QLabel;
class QPushButton;

// The line width and colour dialog of the annotation tools: shown modally for the selected
// lines, circles, arrows and polygons, whose first shape gives the starting values.
class TfrmWidthColor : public QDialog {
    Q_OBJECT
public:
    struct Values {
        int Width = 1;             // [px], 1 .. 10
        QColor Color = Qt::black;
    };

    explicit TfrmWidthColor(QWidget* parent = nullptr);

    void load(const Values& values);
    Values values() const;

    void FormShow();
    void ColorBox1Change();
    void ComboBox1Change();
    void Button1Click();
    void Button2Click();

    QLabel *Label1, *Label2;
    QComboBox* ColorBox1;
    QComboBox* ComboBox1;
    ImageSurface* Image1;
    QPushButton *Button1, *Button2;

protected:
    void showEvent(QShowEvent* event) override;
};
