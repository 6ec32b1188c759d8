#pragma once
// Per-user settings in place of the registry: GetSetting/SaveSetting/DeleteSetting over QSettings.
//
// Each application name has its own INI file, <folder>/<app>.ini. The folder is the user's
// configuration folder + "/Tallyhold", or $TALLYHOLD_SETTINGS_DIR when that is set, or whatever
// setSettingsFolder() chose last (tests point it at a temporary folder).

#include <QList>
#include <QPair>
#include <QString>

namespace ui {

QString GetSetting(const QString& app, const QString& section, const QString& key, const QString& defaultValue = QString());
void SaveSetting(const QString& app, const QString& section, const QString& key, const QString& value);
// Deletes one value, or the whole section when key is empty.
void DeleteSetting(const QString& app, const QString& section, const QString& key = QString());
// Every key and value of a section, in the order stored.
QList<QPair<QString, QString>> GetAllSettings(const QString& app, const QString& section);

void setSettingsFolder(const QString& folder);
QString settingsFolder();

}  // namespace ui
