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

    // Reads the file; a missing file reads as empty. False when the file is there but cannot
    // be read: saving is then refused, as it would lose whatever could not be read.
    bool load();
    // Writes the whole file at once, creating it and keeping the lines it did not change: a new
    // file takes the old one's place only when it was written completely. False when it could
    // not be written (errorString says why); the old file then stays as it was.
    bool save();
    QString errorString() const { return m_error; }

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
    bool m_unreadable = false;
    QString m_error;
};
