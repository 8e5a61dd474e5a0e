#pragma once

#include <QFont>
#include <QString>

// Font faces of plot files on our desktop: the Japanese Windows faces named in plot files
// become the installed Japanese Gothic or Mincho font; other faces are asked for as named and
// fontconfig falls back.
namespace PlotFonts {

// Registers the substitutions once; called by every font made for a plot.
void InstallSubstitutions();

// The family list for a face; Japanese texts get a Japanese Gothic font to fall back on.
QStringList Families(const QString& face, bool japanese);

// The font of a plot text: face, character height [pixels], styles.
QFont MakeFont(const QString& face, int pixelHeight, bool japanese, bool bold = false,
               bool italic = false, bool underline = false, bool strikeOut = false);

} // namespace PlotFonts
