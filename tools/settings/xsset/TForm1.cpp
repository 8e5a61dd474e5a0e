/*
 * Sets the shared settings dialog up for cross sections, nothing more.
 */
#include "xsset/TForm1.h"

namespace xsset {

TForm1::TForm1(QWidget* parent) : TPlotSetForm(Kind::Sections, true, parent) {}

}  // namespace xsset
