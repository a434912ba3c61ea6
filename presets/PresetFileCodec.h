#pragma once
// Preset files on the computer: the single scene (".qxsh", the live group)
// and the complete device (".qxah", system blocks, live group and the six
// device slots of both units). Both are compact UTF-8 JSON under a
// reversible XOR scramble. Qt Core only, so it runs without any widget.

#include "device/Config.h"
#include "device/ParameterImage.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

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

// The data a complete-device file carries, wherever it lives: the program's
// parameter data (PresetFileCodec::programImages) or another memory of the
// same shape, such as the simulated amplifier's.
struct PresetImageSet {
    ParameterImage *work = nullptr;              // the live group
    ParameterImage *shadow = nullptr;            // takes the live group after a read; may be null
    SystemBlock *system = nullptr;               // two blocks, unit 1 and unit 2
    SystemBlock *shadowSystem = nullptr;         // two blocks; may be null
    ParameterImage (*store)[kPresetSlots] = nullptr;   // [unit][slot - 1]
    bool secondUnit = false;                     // a chained unit 2 ("cas_system")
};

// What the reader found, for a caller that shows no message box.
struct PresetReadReport {
    QStringList messages;            // in the order the reader met them
    bool secondUnitSystem = false;   // the document carried unit 2's system block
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
    QJsonObject buildCompleteDocument(const PresetImageSet &from) const;
    bool saveCompleteFile(const QString &path, const PresetImageSet &from) const;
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
    // A complete-device file into the given set. With a report the messages
    // are collected there instead of shown.
    bool loadCompleteFile(const QString &path, const PresetImageSet &into, PresetReadReport *report);
    bool readCompleteDocument(const QJsonObject &document, const PresetImageSet &into, PresetReadReport *report);

    // The program's parameter data as a set.
    static PresetImageSet programImages();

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

    static bool writeDocument(const QString &path, const QJsonObject &document);
    static bool readBounded(const QString &path, QByteArray *bytes);
    static bool parseDocument(const QByteArray &fileBytes, QJsonObject *document);
    bool validate(const QJsonObject &document, const QString &expectedType, PresetReadReport *report) const;
    bool readGroup(const QJsonObject &group, int index, Staging &staging, PresetReadReport *report) const;
    bool readLiveGroup(const QJsonObject &group, Staging &staging, PresetReadReport *report) const;

    CompanyBlock m_company;
    CompanyBlock m_client;
    PresetDataInfo m_dataInfo;
};
