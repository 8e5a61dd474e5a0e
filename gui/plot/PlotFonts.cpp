/*
 * Makes the QFont for a plot text from its face, height and styles. MakeFont takes its family list
 * from Families, which first has the substitutions for Japanese Windows faces registered, so
 * callers need no set-up call.
 */
#include "PlotFonts.h"

#include <QStringList>

namespace PlotFonts {

namespace {

const QStringList kGothic = {"Noto Sans CJK JP", "IPAGothic", "IPAPGothic", "VL Gothic",
                             "TakaoGothic"};
// Ends with a Gothic face, so Japanese text still finds its characters where no Mincho font is
// installed.
const QStringList kMincho = {"Noto Serif CJK JP", "IPAMincho", "IPAPMincho", "TakaoMincho",
                             "Noto Sans CJK JP"};

} // namespace

void InstallSubstitutions()
{
    // The initializer of a local static runs once, even when several threads arrive together.
    static const bool installed = [] {
        const QStringList gothicFaces = {
            QStringLiteral("ＭＳ ゴシック"), QStringLiteral("ＭＳ Ｐゴシック"),
            QStringLiteral("MS Gothic"), QStringLiteral("MS PGothic"),
            QStringLiteral("MS UI Gothic"), QStringLiteral("メイリオ"),
            QStringLiteral("Meiryo")};
        const QStringList minchoFaces = {
            QStringLiteral("ＭＳ 明朝"), QStringLiteral("ＭＳ Ｐ明朝"),
            QStringLiteral("MS Mincho"), QStringLiteral("MS PMincho")};
        for (const QString& face : gothicFaces)
            QFont::insertSubstitutions(face, kGothic);
        for (const QString& face : minchoFaces)
            QFont::insertSubstitutions(face, kMincho);
        return true;
    }();
    (void)installed;
}

QStringList Families(const QString& face, bool japanese)
{
    InstallSubstitutions();
    QStringList families;
    if (!face.isEmpty())
        families << face;
    // Added after the named face, so it serves only what that face lacks. Tahoma is used only
    // without a face and without Japanese.
    if (japanese)
        families << kGothic;
    if (families.isEmpty())
        families << QStringLiteral("Tahoma");
    return families;
}

QFont MakeFont(const QString& face, int pixelHeight, bool japanese, bool bold, bool italic,
               bool underline, bool strikeOut)
{
    QFont font;
    font.setFamilies(Families(face, japanese));
    // Qt refuses pixel sizes of zero or less.
    font.setPixelSize(std::max(1, pixelHeight));
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikeOut(strikeOut);
    font.setKerning(false);
    return font;
}

} // namespace PlotFonts
