#pragma once
// Helpers shared by the tests.

#include <QSettings>
#include <QTemporaryDir>

// Points every QSettings of this process into a fresh temporary folder for
// the lifetime of the object, so tests never read or write the user's store.
// Create one before the first QSettings is opened, e.g. as a member of the
// test class.
class TestSettingsDir
{
public:
    TestSettingsDir()
    {
        const QString user = m_dir.filePath(QStringLiteral("user"));
        const QString system = m_dir.filePath(QStringLiteral("system"));
        for (QSettings::Format f : {QSettings::NativeFormat, QSettings::IniFormat}) {
            QSettings::setPath(f, QSettings::UserScope, user);
            QSettings::setPath(f, QSettings::SystemScope, system);
        }
    }
    TestSettingsDir(const TestSettingsDir &) = delete;
    TestSettingsDir &operator=(const TestSettingsDir &) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};
