/*
 * Moves the shared settings between a TVanteoSettings object and the per-user store. One table
 * pairs each stored name with a function that writes the field as text and one that reads it back,
 * so Load and Save walk the same list and use the same names. The window rectangle has its own
 * table and group, used only while RememberForm is set. Load also fills in the store as it goes:
 * missing or unreadable values are written back from what the object held before.
 */
#include "TVanteoSettings.h"

#include "BoolText.h"

#include <QSettings>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

const QString kOrganization = QStringLiteral("Wyl");
const QString kApplication = QStringLiteral("Vanteo");
const QString kScreenGroup = QStringLiteral("ScreenSize");

QString intText(int value) { return QString::number(value); }
// Fifteen significant digits give a short decimal back as it was: 2.359 is written as 2.359, where
// 17 digits could show rounding noise.
QString realText(double value) { return QString::number(value, 'g', 15); }
QString boolText(bool value) { return value ? QStringLiteral("-1") : QStringLiteral("0"); }

// Writes value only on success, so a field passed in directly keeps its default when the text is
// bad.
bool parseInt(const QString& text, int& value)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (ok)
        value = v;
    return ok;
}

bool parseReal(const QString& text, double& value)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (ok)
        value = v;
    return ok;
}

// One stored value: its name, how it is written and how it is read.
struct Entry {
    QString name;
    std::function<QString(const TVanteoSettings&)> text;
    std::function<bool(TVanteoSettings&, const QString&)> parse;
};

template <typename T>
Entry intEntry(const char* name, T TVanteoSettings::*field)
{
    return {QString::fromLatin1(name),
            [field](const TVanteoSettings& s) { return intText(s.*field); },
            [field](TVanteoSettings& s, const QString& t) { return parseInt(t, s.*field); }};
}

Entry realEntry(const char* name, double TVanteoSettings::*field)
{
    return {QString::fromLatin1(name),
            [field](const TVanteoSettings& s) { return realText(s.*field); },
            [field](TVanteoSettings& s, const QString& t) { return parseReal(t, s.*field); }};
}

Entry boolEntry(const char* name, bool TVanteoSettings::*field)
{
    return {QString::fromLatin1(name),
            [field](const TVanteoSettings& s) { return boolText(s.*field); },
            [field](TVanteoSettings& s, const QString& t) { return ReadBoolText(t, s.*field); }};
}

// The stored values in their order.
const std::vector<Entry>& entries()
{
    using S = TVanteoSettings;
    // The names are the keys in the store: renaming one makes the saved value look missing, and
    // Load then writes the default under the new name.
    static const std::vector<Entry> table = {
        intEntry("ScaleSelect", &S::ScaleSelect),
        realEntry("GraphZoomPar", &S::GraphZoomPar),
        realEntry("PrintZoomPar", &S::PrintZoomPar),
        intEntry("StrRotDirect", &S::StrRotDirect),
        intEntry("StrBasePoint", &S::StrBasePoint),
        intEntry("PrintOffsetX", &S::PrintOffsetX),
        intEntry("PrintOffsetY", &S::PrintOffsetY),
        intEntry("PrintAbsZero", &S::PrintAbsZero),
        realEntry("AspectRatioY", &S::AspectRatioY),
        intEntry("ClipBordForm", &S::ClipBordForm),
        boolEntry("JustSizeArea", &S::JustSizeArea),
        boolEntry("RememberForm", &S::RememberForm),
        boolEntry("ErrorLogShow", &S::ErrorLogShow),
        boolEntry("ExportMenuSw", &S::ExportMenuSw),
        realEntry("AnimetonTerm", &S::AnimetonTerm),
        boolEntry("AnimetonLoop", &S::AnimetonLoop),
        intEntry("PlotPriority", &S::PlotPriority),
        intEntry("FileExtIndex", &S::FileExtIndex),
        intEntry("ZoomRatioMax", &S::ZoomRatioMax),
        boolEntry("Sy2Ka_Switch", &S::Sy2Ka_Switch),
        intEntry("BackGroundCl", &S::BackGroundCl),
        boolEntry("AcrbatVector", &S::AcrbatVector),
    };
    return table;
}

struct ScreenEntry {
    QString name;
    int (QRect::*get)() const;
    void (QRect::*set)(int);
};

const std::vector<ScreenEntry>& screenEntries()
{
    // moveTop and moveLeft shift the rectangle and keep its size; setTop and setLeft would change
    // the height and width instead.
    static const std::vector<ScreenEntry> table = {
        {QStringLiteral("Top"), &QRect::top, &QRect::moveTop},
        {QStringLiteral("Left"), &QRect::left, &QRect::moveLeft},
        {QStringLiteral("Width"), &QRect::width, &QRect::setWidth},
        {QStringLiteral("Height"), &QRect::height, &QRect::setHeight},
    };
    return table;
}

// Reads one stored text: a missing or empty one is stored with the default at once, an
// unreadable one keeps the default and is stored over.
template <typename Parse>
void loadValue(QSettings& store, const QString& name, const QString& defaultText, Parse parse,
               QStringList& unreadable)
{
    const QString text = store.value(name).toString();
    // A name that is not stored gives an empty text, so it takes the same path as a blank one and
    // is not reported.
    if (text.trimmed().isEmpty()) {
        store.setValue(name, defaultText);
        return;
    }
    if (!parse(text)) {
        // Inside a group the reported name gets its prefix, as in ScreenSize/Width.
        unreadable << (store.group().isEmpty() ? name : store.group() + '/' + name);
        store.setValue(name, defaultText);
    }
}

} // namespace

TVanteoSettings TVanteoSettings::Defaults(double printerResolution)
{
    TVanteoSettings s;
    // At 600 dots per inch the factors are 2.359 and 23.5, the same as the member defaults; at
    // 1200 they double to 4.718 and 47.
    s.GraphZoomPar = printerResolution / 600.0 * 2.359;
    s.PrintZoomPar = printerResolution / 600.0 * 23.5;
    return s;
}

void TVanteoSettings::Load(QStringList& unreadable)
{
    QSettings store(kOrganization, kApplication);
    // The default for each entry is the text of the object's own value before parsing, so the
    // defaults must be in the object before Load is called. This loop also settles RememberForm,
    // which the next step tests.
    for (const Entry& e : entries()) {
        loadValue(store, e.name, e.text(*this),
                  [&](const QString& t) { return e.parse(*this, t); }, unreadable);
    }
    if (RememberForm) {
        store.beginGroup(kScreenGroup);
        for (const ScreenEntry& e : screenEntries()) {
            loadValue(store, e.name, intText((ScreenSize.*e.get)()),
                      [&](const QString& t) {
                          int v = 0;
                          if (!parseInt(t, v))
                              return false;
                          (ScreenSize.*e.set)(v);
                          return true;
                      },
                      unreadable);
        }
        store.endGroup();
    }
    // Only the object is limited: a stored 7 becomes 4 here, while the store keeps 7 until the
    // next Save.
    ZoomRatioMax = std::clamp(ZoomRatioMax, 0, 4);
}

void TVanteoSettings::Save() const
{
    QSettings store(kOrganization, kApplication);
    for (const Entry& e : entries())
        store.setValue(e.name, e.text(*this));
}

void TVanteoSettings::SaveScreenSize() const
{
    if (!RememberForm)
        return;
    QSettings store(kOrganization, kApplication);
    store.beginGroup(kScreenGroup);
    for (const ScreenEntry& e : screenEntries())
        store.setValue(e.name, intText((ScreenSize.*e.get)()));
    store.endGroup();
}

TVanteoSettings& VanteoSettings()
{
    // Built on the first call with the member defaults, not with those for a printer.
    static TVanteoSettings settings;
    return settings;
}
