#pragma once
// TextDatabase: a folder of delimited text files ("Text;"), each file a table (CsvTable).
//
// The tables are the folder's .csv, .txt, .tab and .asc files, by their file names with the extension
// ("People.csv"); the engine's own spelling with '#' for the dot ("People#csv") names the same table.
// Names are matched as table names are (fileNamed), and only against the files the folder holds.

#include "ForeignDatabase.h"

namespace dao::foreign {

class TextDatabase : public ForeignDatabase {
public:
    // name: the folder (a file names its folder). A folder that is not there raises 3044.
    static std::unique_ptr<TextDatabase> open(const QString& name, const QString& connect);

    QString folder() const { return m_folder; }
    QStringList tableNames() const override;
    std::unique_ptr<ForeignTable> openTable(const QString& name) const override;
    // The file of a table in the folder, as fileNamed finds it; empty when there is none.
    QString fileOf(const QString& table) const;

private:
    TextDatabase(const QString& name, const QString& connect, QString folder)
        : ForeignDatabase(name, connect), m_folder(std::move(folder)) {}
    QString m_folder;
};

}  // namespace dao::foreign
