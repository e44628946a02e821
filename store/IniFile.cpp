#include "store/IniFile.h"

#include <SimpleIni.h>

#include <QFile>
#include <QSaveFile>

struct IniFile::Impl {
    CSimpleIniA ini{true, false, true};  // UTF-8, single keys, multi-line values
};

IniFile::IniFile(QString path) : m_path(std::move(path)), m_impl(std::make_unique<Impl>()) {}

IniFile::~IniFile() = default;

bool IniFile::load() {
    m_impl->ini.Reset();
    m_unreadable = false;
    m_error.clear();
    QFile file(m_path);
    if (!file.exists())
        return true;
    QByteArray data;
    if (file.open(QIODevice::ReadOnly))
        data = file.readAll();
    if (!file.isOpen() || file.error() != QFileDevice::NoError) {
        m_unreadable = true;
        m_error = file.errorString();
        return false;
    }
    m_impl->ini.LoadData(data.constData(), static_cast<size_t>(data.size()));
    return true;
}

bool IniFile::save() {
    if (m_unreadable)
        return false;
    std::string data;
    if (m_impl->ini.Save(data) < 0) {
        m_error = QStringLiteral("Nie udało się przygotować treści pliku.");
        return false;
    }
    QSaveFile file(m_path);
    if (file.open(QIODevice::WriteOnly) &&
        file.write(data.data(), static_cast<qint64>(data.size())) ==
            static_cast<qint64>(data.size()) &&
        file.commit())
        return true;
    m_error = file.errorString();
    return false;
}

QString IniFile::value(const QString& section, const QString& key, const QString& fallback) const {
    const char* v = m_impl->ini.GetValue(section.toUtf8().constData(), key.toUtf8().constData(), nullptr);
    return v ? QString::fromUtf8(v) : fallback;
}

bool IniFile::hasKey(const QString& section, const QString& key) const {
    return m_impl->ini.GetValue(section.toUtf8().constData(), key.toUtf8().constData(), nullptr) != nullptr;
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value) {
    m_impl->ini.SetValue(section.toUtf8().constData(), key.toUtf8().constData(), value.toUtf8().constData());
}

QStringList IniFile::sections() const {
    CSimpleIniA::TNamesDepend names;
    m_impl->ini.GetAllSections(names);
    names.sort(CSimpleIniA::Entry::LoadOrder());
    QStringList result;
    for (const auto& entry : names)
        if (entry.pItem && *entry.pItem)
            result << QString::fromUtf8(entry.pItem);
    return result;
}

void IniFile::removeSection(const QString& section) {
    m_impl->ini.Delete(section.toUtf8().constData(), nullptr);
}
