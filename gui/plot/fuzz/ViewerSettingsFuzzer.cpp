// The viewer settings as a window loads them, from the user's settings file of the viewer.
#include "FuzzEnvironment.h"
#include "TVanteoSettings.h"

#include <QDir>
#include <QSettings>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment& env = FuzzEnvironment::instance();
    static const bool placed = [&] {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, env.folder());
        return QDir(env.folder()).mkpath(QStringLiteral("Wyl"));
    }();
    (void)placed;
    env.write(QStringLiteral("Wyl/Vanteo.conf"), data, size);
    TVanteoSettings settings;
    QStringList unreadable;
    settings.Load(unreadable);
    return 0;
}
