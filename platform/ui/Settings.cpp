/*
 * Reads and writes string settings in one INI file for each application name. Every call opens its
 * own QSettings and finds the folder again through settingsFolder(), so a change of folder applies
 * from the next call on. Keys are "section/key" with any slash in either name replaced, and each
 * write or delete is synced before it returns.
 */
#include "ui/Settings.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace ui {

namespace {

QString& chosenFolder() {
    static QString folder;
    return folder;
}

// Section and key names go into the INI file as they are; '/' would start a subgroup.
QString keyOf(const QString& section, const QString& key) {
    QString s = section;
    QString k = key;
    s.replace('/', '_');
    k.replace('/', '_');
    // "a/b" becomes "a_b". An empty key gives the section alone, which DeleteSetting removes whole
    // and GetAllSettings opens as a group.
    return k.isEmpty() ? s : s + '/' + k;
}

QSettings settingsOf(const QString& app) {
    // An empty application name falls back to a fixed default file name.
    QString file = QDir(settingsFolder()).filePath((app.isEmpty() ? QStringLiteral("Tallosii") : app) + QStringLiteral(".ini"));
    return QSettings(file, QSettings::IniFormat);
}

}  // namespace

void setSettingsFolder(const QString& folder) { chosenFolder() = folder; }

QString settingsFolder() {
    if (!chosenFolder().isEmpty()) return chosenFolder();
    const QString env = qEnvironmentVariable("TALLYHOLD_SETTINGS_DIR");
    if (!env.isEmpty()) return env;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Tallyhold");
}

QString GetSetting(const QString& app, const QString& section, const QString& key, const QString& defaultValue) {
    QSettings s = settingsOf(app);
    return s.value(keyOf(section, key), defaultValue).toString();
}

void SaveSetting(const QString& app, const QString& section, const QString& key, const QString& value) {
    // The folder is made before writing, as it may not exist yet.
    QDir().mkpath(settingsFolder());
    QSettings s = settingsOf(app);
    s.setValue(keyOf(section, key), value);
    s.sync();
}

void DeleteSetting(const QString& app, const QString& section, const QString& key) {
    QSettings s = settingsOf(app);
    s.remove(keyOf(section, key));
    s.sync();
}

QList<QPair<QString, QString>> GetAllSettings(const QString& app, const QString& section) {
    QSettings s = settingsOf(app);
    s.beginGroup(keyOf(section, QString()));
    QList<QPair<QString, QString>> all;
    // childKeys lists only the section's direct keys, not keys of deeper groups.
    for (const QString& k : s.childKeys()) all << qMakePair(k, s.value(k).toString());
    return all;
}

}  // namespace ui
