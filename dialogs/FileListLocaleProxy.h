#pragma once
// Qt's file dialog lists sizes and dates in the system's locale, whatever
// language the program speaks: this proxy over its file model writes them
// in the given locale instead. Everything else passes through unchanged.

#include <QIdentityProxyModel>
#include <QLocale>

class FileListLocaleProxy : public QIdentityProxyModel
{
    Q_OBJECT
public:
    FileListLocaleProxy(const QLocale &locale, QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QLocale m_locale;
};
