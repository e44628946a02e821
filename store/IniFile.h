#pragma once

#include <QString>
#include <QStringList>

#include <memory>

// A Windows-style INI file: names compared without regard to case, keys outside sections
// allowed, other lines kept when it is written. Text is UTF-8.
class IniFile {
public:
    explicit IniFile(QString path);
    ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    // Reads the file; a missing file reads as empty.
    void load();
    // Writes the file back, creating it (and keeping the lines it did not change).
    bool save();

    QString value(const QString& section, const QString& key, const QString& fallback = {}) const;
    bool hasKey(const QString& section, const QString& key) const;
    void setValue(const QString& section, const QString& key, const QString& value);
    QStringList sections() const;
    void removeSection(const QString& section);

    const QString& path() const { return m_path; }

private:
    struct Impl;
    QString m_path;
    std::unique_ptr<Impl> m_impl;
};
