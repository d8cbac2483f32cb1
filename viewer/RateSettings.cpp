/*
 * Keeps one number per recording in an INI file, with reading and writing both going through KeyOf
 * so that they agree on the entry. Each call opens its own QSettings, which writes pending changes
 * when it is destroyed.
 */
#include "viewer/RateSettings.h"

#include <QFileInfo>
#include <QSettings>
#include <QUrl>

#include <cmath>

#include "framework/gui/FileNameText.h"

namespace adataview {

namespace {

QSettings Settings()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("ambrel-sorvane"),
                     QStringLiteral("adataview"));
}

// A key of its own per path: QSettings reads '/' and '\' in a key as groups.
QString KeyOf(const std::string& firstPart)
{
    // A relative name is resolved against the current directory, so it finds the same entry as the
    // full path.
    const QString path = QFileInfo(fw::gui::FromFileNameBytes(firstPart)).absoluteFilePath();
    // Percent-encoding leaves only ASCII, so Latin-1 loses nothing: "/data/a" becomes
    // "%2Fdata%2Fa".
    return QStringLiteral("SampleRates/") + QString::fromLatin1(QUrl::toPercentEncoding(path));
}

}  // namespace

std::optional<double> StoredSampleRate(const std::string& firstPart)
{
    bool ok = false;
    const double rate = Settings().value(KeyOf(firstPart)).toDouble(&ok);
    // A missing key or text that is no number clears ok. NaN, infinity, zero and negative rates
    // count as nothing stored too.
    if (!ok || !std::isfinite(rate) || !(rate > 0))
        return std::nullopt;
    return rate;
}

void StoreSampleRate(const std::string& firstPart, std::optional<double> rate)
{
    QSettings settings = Settings();
    if (rate)
        settings.setValue(KeyOf(firstPart), *rate);
    else
        settings.remove(KeyOf(firstPart));
}

}  // namespace adataview
