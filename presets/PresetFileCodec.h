#pragma once
// Preset files on the computer: the single scene (".qxsh", the live group)
// and the complete device (".qxah", system blocks, live group and the six
// device slots of both units). Both are compact UTF-8 JSON under a
// reversible XOR scramble. Qt Core only, so it runs without any widget.

#include "device/Config.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// One company profile as the file carries it (keys "company_brand" and so on).
struct CompanyBlock {
    QString brand;
    QString briefingEn;
    QString briefingZh;
    QString contacts;
    QString name;
    QString qq;
    QString tel;
    QString web;
    QString weixin;
};

// The "data_info" record of a file.
struct PresetDataInfo {
    QString androidVersion;
    QString carBrand;
    QString carType;
    QString effBriefing;
    QString encryptionBool = QStringLiteral("0");
    int encryptionByte = 0;
    QString groupName = QStringLiteral("Share");
    int groupNum = 0;
    int headData = 94;
    QString iosVersion;
    QString jsonVersion;
    QString machineType;
    QString mcuVersion;
    QString pcVersion;
    QString uploadTime;
    QString userInfo = QStringLiteral("PC");
    QString userMailbox;
    QString userName = QStringLiteral("PC");
    QString userTel;
};

class PresetFileCodec
{
public:
    static constexpr int kScrambleBlockLength = Config::presetScrambleBlockLength;
    static_assert(kScrambleBlockLength >= 2, "a block of 1 byte would not scramble anything");
    static constexpr qint64 kMaxFileBytes = Config::presetFileMaxBytes;

    PresetFileCodec();

    // Writing. saveFile replaces the file only once every byte is on disk.
    bool saveFile(const QString &path, bool single) const;
    QJsonObject buildSingleDocument() const;
    QJsonObject buildCompleteDocument() const;
    QJsonObject companyToJson() const;
    QJsonObject clientToJson() const;
    QJsonObject dataInfoToJson() const;   // stamps the current time
    QJsonObject liveGroupToJson() const;
    QJsonObject groupToJson(int index) const; // 0 live, 1..6 device slot

    // Reading. Nothing is stored unless the whole document passes; a failure
    // shows its message (if it has one) and leaves the parameter data as it was.
    bool loadFile(const QString &path, bool single);
    bool loadBytes(const QByteArray &fileBytes, bool single);  // the file's raw bytes
    bool validateDocument(const QJsonObject &document, const QString &expectedType) const;
    bool readSingleDocument(const QJsonObject &document);
    bool readCompleteDocument(const QJsonObject &document);

    void companyFromJson(const QJsonObject &object);
    void clientFromJson(const QJsonObject &object);
    void dataInfoFromJson(const QJsonObject &object);

    const CompanyBlock &company() const { return m_company; }
    const CompanyBlock &client() const { return m_client; }
    const PresetDataInfo &dataInfo() const { return m_dataInfo; }

    // XOR of byte j of every block with j; its own inverse.
    static QByteArray scramble(QByteArray bytes);

private:
    struct Staging;

    bool readGroup(const QJsonObject &group, int index, Staging &staging) const;
    bool readLiveGroup(const QJsonObject &group, Staging &staging) const;

    CompanyBlock m_company;
    CompanyBlock m_client;
    PresetDataInfo m_dataInfo;
};
