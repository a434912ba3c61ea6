/*
 * Builds scene and complete-device documents as JSON, scrambles them and writes them out, and on
 * reading goes the same way back: bounded read, descramble, parse, validate, store. Each group of
 * channel records passes through GroupRecords, which hides whether the channels sit in one image
 * or are split over two units. A read works on a Staging copy seeded from the current data, so
 * bytes the document does not supply keep their value, and the target is written only after the
 * last check has passed. The key tables serve both directions, so reader and writer agree on the
 * names.
 */
#include "presets/PresetFileCodec.h"

#include "device/ChannelModel.h"
#include "device/GlobalConstants.h"
#include "device/MessageHelper.h"
#include "device/ParameterImage.h"
#include "device/SettingsStore.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QSaveFile>
#include <QVariant>

#include <cmath>
#include <cstring>
#include <memory>

namespace {

// The writable items of a system block; the read-only area is not carried.
constexpr int kSystemBytesCarried = SystemByte::ReadOnlyArea;
// The index in the "data" array is also the group index of readGroup and groupToJson: 0 is the
// live group, 1 to kPresetSlots are the device slots.
constexpr int kGroupsCarried = 1 + kPresetSlots;

// Written by the two document builders and compared exactly by validate; with another spelling,
// files saved earlier would be refused.
const QString kSingleType = QStringLiteral("single");
const QString kCompleteType = QStringLiteral("complete");

const QString kKeyCompany = QStringLiteral("vmq");
const QString kKeyClient = QStringLiteral("client");
const QString kKeyDataInfo = QStringLiteral("data_info");
const QString kKeyData = QStringLiteral("data");
const QString kKeyFileType = QStringLiteral("fileType");
const QString kKeySystem = QStringLiteral("system");
const QString kKeyCascadeSystem = QStringLiteral("cas_system");
const QString kKeyGroupName = QStringLiteral("group_name");
// "music" and "output" each appear twice in a group: as the key of an object and, inside it, as
// the key of the record array.
const QString kKeyMusic = QStringLiteral("music");
const QString kKeyOutput = QStringLiteral("output");

// Texts of the reader; chosen by the language code, not by the translator.
struct ReaderText {
    const char *zh;
    const char *en;
    // Evaluated at each call, so a change of g_languageCode takes effect with the next message.
    // Every code other than 1 gives the Chinese text.
    QString text() const { return g_languageCode == 1 ? QString::fromUtf8(en) : QString::fromUtf8(zh); }
};
constexpr ReaderText kMissingInfo{"音效信息缺失", "Missing sound effect information"};
constexpr ReaderText kNotComplete{"非整机音效文件", "Not All Presets"};
constexpr ReaderText kNotSingle{"非单机音效文件", "Not PC Preset"};
// The %1 here and in kGroupFailed is filled by the caller with arg(); both languages must keep the
// placeholder.
constexpr ReaderText kOtherModel{"非型号%1的音效文件", "Not a sound effect file for model %1"};
constexpr ReaderText kNoName{"无音效名称数据", "No sound effect name data"};
constexpr ReaderText kNoInputs{"无输入音效数据", "No input sound effect data"};
constexpr ReaderText kNoOutputs{"无输出音效数据", "No output sound effect data"};
constexpr ReaderText kNoSystem{"无有效系统数据", "No valid system data available"};
constexpr ReaderText kNoGroups{"无有效音效数据", "No valid sound effect data available"};
constexpr ReaderText kGroupFailed{"第%1组预置音效数据读取失败", "Failed to read preset for group %1"};

// Shown in the message box, or collected when the caller has a report.
void showReaderError(PresetReadReport *report, const QString &text, int mode = MsgBoxButtonMode::NoButtons)
{
    // With a report no box appears and mode has no effect, so a caller without widgets can still
    // read files.
    if (report)
        report->messages << text;
    else
        showMsgBox(text, MsgBoxKind::Error, mode, mode == MsgBoxButtonMode::Ok ? 0 : kMsgBoxNoticeMs);
}

// Where one group's records live: the live group keeps every channel in one
// image, a device slot splits them over the two units' slot images.
template <typename Image>
struct GroupRecords {
    Image *unit1;
    Image *unit2;   // null: all channels in unit1

    // The name comes from unit 1 alone, even for a slot split over two units; the head of the unit
    // 2 image is neither saved nor loaded here.
    auto name() const { return unit1->head; }
    auto input(int i) const
    {
        // Channel numbers run on across the units: with unit2 set, input kUnitInputs is record 0
        // of unit 2. With unit2 null the index is used unchanged. The outputs follow the same rule
        // with kUnitOutputs.
        return unit2 && i >= kUnitInputs ? unit2->inputBytes(i - kUnitInputs) : unit1->inputBytes(i);
    }
    auto output(int k) const
    {
        return unit2 && k >= kUnitOutputs ? unit2->outputBytes(k - kUnitOutputs) : unit1->outputBytes(k);
    }
};

// Image is deduced from the store, const for writing a file and mutable for reading one. The slot
// counts from 1 and is not checked here, so callers must keep it within 1 to kPresetSlots. Slot 3
// gives store[0][2] and store[1][2].
template <typename Image>
GroupRecords<Image> slotRecords(Image (*store)[kPresetSlots], int slot)   // store[unit][slot - 1]
{
    return {&store[0][slot - 1], &store[1][slot - 1]};
}

// --- Writing ------------------------------------------------------------------

QJsonArray bytesToJson(const quint8 *bytes, int n)
{
    QJsonArray array;
    // Each byte becomes a plain JSON number from 0 to 255, the form byteFromJson takes back
    // unchanged.
    for (int i = 0; i < n; ++i)
        array.append(int(bytes[i]));
    return array;
}

// Always writes the full kInputCount and kOutputCount records, whichever way the group is stored.
// The live group and a slot therefore look alike in the file, and storeGroup can read both.
QJsonObject groupToObject(const GroupRecords<const ParameterImage> &group)
{
    QJsonArray inputs;
    for (int i = 0; i < kInputCount; ++i)
        inputs.append(bytesToJson(group.input(i), kInputRecordSize));
    QJsonArray outputs;
    for (int k = 0; k < kOutputCount; ++k)
        outputs.append(bytesToJson(group.output(k), kOutputRecordSize));

    QJsonObject object;
    object.insert(kKeyGroupName, bytesToJson(group.name(), kPresetNameSize));
    // The nested object is part of the format: storeGroup looks for the array at music/music and
    // output/output.
    object.insert(kKeyMusic, QJsonObject{{kKeyMusic, inputs}});
    object.insert(kKeyOutput, QJsonObject{{kKeyOutput, outputs}});
    return object;
}

// Keys of the two record kinds, in the order the file lists them.
struct CompanyKey {
    const char *key;
    QString CompanyBlock::*member;
};
// Used for "vmq" and "client" alike, for writing and reading. A new CompanyBlock field needs a row
// here to reach the file.
const CompanyKey kCompanyKeys[] = {
    {"company_brand", &CompanyBlock::brand},
    {"company_briefing_en", &CompanyBlock::briefingEn},
    {"company_briefing_zh", &CompanyBlock::briefingZh},
    {"company_contacts", &CompanyBlock::contacts},
    {"company_name", &CompanyBlock::name},
    {"company_qq", &CompanyBlock::qq},
    {"company_tel", &CompanyBlock::tel},
    {"company_web", &CompanyBlock::web},
    {"company_weixin", &CompanyBlock::weixin},
};

// Exactly one of the two member pointers is set in each row. Code that finds text null uses number
// without a further check, so a row with both null must not be added.
struct DataInfoKey {
    const char *key;
    QString PresetDataInfo::*text;   // null for the number fields
    int PresetDataInfo::*number;
};
const DataInfoKey kDataInfoKeys[] = {
    {"data_android_version", &PresetDataInfo::androidVersion, nullptr},
    {"data_car_brand", &PresetDataInfo::carBrand, nullptr},
    {"data_car_type", &PresetDataInfo::carType, nullptr},
    {"data_eff_briefing", &PresetDataInfo::effBriefing, nullptr},
    {"data_encryption_bool", &PresetDataInfo::encryptionBool, nullptr},
    {"data_encryption_byte", nullptr, &PresetDataInfo::encryptionByte},
    {"data_group_name", &PresetDataInfo::groupName, nullptr},
    {"data_group_num", nullptr, &PresetDataInfo::groupNum},
    {"data_head_data", nullptr, &PresetDataInfo::headData},
    {"data_ios_version", &PresetDataInfo::iosVersion, nullptr},
    {"data_json_version", &PresetDataInfo::jsonVersion, nullptr},
    {"data_machine_type", &PresetDataInfo::machineType, nullptr},
    {"data_mcu_version", &PresetDataInfo::mcuVersion, nullptr},
    {"data_pc_version", &PresetDataInfo::pcVersion, nullptr},
    {"data_upload_time", &PresetDataInfo::uploadTime, nullptr},
    {"data_user_info", &PresetDataInfo::userInfo, nullptr},
    {"data_user_mailbox", &PresetDataInfo::userMailbox, nullptr},
    {"data_user_name", &PresetDataInfo::userName, nullptr},
    {"data_user_tel", &PresetDataInfo::userTel, nullptr},
};

QJsonObject companyBlockToJson(const CompanyBlock &block)
{
    QJsonObject object;
    for (const CompanyKey &k : kCompanyKeys)
        object.insert(QLatin1String(k.key), block.*k.member);
    return object;
}

// A missing key, or a value that is not a string, empties the field instead of keeping its old
// content.
void companyBlockFromJson(CompanyBlock &block, const QJsonObject &object)
{
    for (const CompanyKey &k : kCompanyKeys)
        block.*k.member = object.value(QLatin1String(k.key)).toString();
}

// --- Reading ------------------------------------------------------------------

// A stored value: the low 8 bits of an integral number (300 -> 44, -1 -> 255,
// 2^40 + 7 -> 7); anything else is 0. Integers within 64 bits are taken
// exactly; larger ones as the double the parser made of them, reduced with
// fmod, which is exact, so no out-of-range conversion can happen.
quint8 byteFromJson(const QJsonValue &value)
{
    // Strings, booleans, null and elements that do not exist all end here as 0.
    if (!value.isDouble())
        return 0;
    const QVariant number = value.toVariant();
    if (number.type() == QVariant::LongLong)
        return quint8(quint64(number.toLongLong()) & 0xFF);
    const double d = value.toDouble();
    // Fractions are not rounded: 2.5 is stored as 0, not as 2 or 3.
    if (!std::isfinite(d) || std::trunc(d) != d)
        return 0;
    // fmod keeps the sign of its first argument: -3.0 gives -3, which the next step lifts to 253,
    // the same low byte the integer path yields.
    double low = std::fmod(d, 256.0);
    if (low < 0)
        low += 256.0;
    return quint8(low);
}

// Stores the array's elements into the first bytes of the field; elements
// beyond the field's size are ignored.
void storeBytes(quint8 *field, int size, const QJsonArray &values)
{
    // An array shorter than the field leaves the remaining bytes as they were: 3 values for an
    // 8-byte field change bytes 0 to 2 only.
    const int n = qMin(size, values.size());
    for (int i = 0; i < n; ++i)
        field[i] = byteFromJson(values.at(i));
}

template <typename RecordAt>
void storeRecords(const QJsonArray &records, int count, int recordSize, RecordAt recordAt)
{
    // Surplus records are dropped and missing ones leave their channels untouched. An element that
    // is not an array counts as an empty one, so its record stays unchanged too.
    const int n = qMin(count, records.size());
    for (int i = 0; i < n; ++i)
        storeBytes(recordAt(i), recordSize, records.at(i).toArray());
}

enum class GroupFault { None, NoName, NoInputs, NoOutputs };

// Writes into the target as it goes, the name even before the channel data is checked. The target
// must therefore be staging data that can be thrown away when a fault is returned.
GroupFault storeGroup(const QJsonObject &group, const GroupRecords<ParameterImage> &target)
{
    const QJsonArray name = group.value(kKeyGroupName).toArray();
    if (name.isEmpty())
        return GroupFault::NoName;
    storeBytes(target.name(), kPresetNameSize, name);

    const QJsonObject music = group.value(kKeyMusic).toObject();
    // Tests the outer object only. If it has content but no usable record array inside, the group
    // still passes and the channels keep their seeded values.
    if (music.isEmpty())
        return GroupFault::NoInputs;
    const QJsonObject output = group.value(kKeyOutput).toObject();
    if (output.isEmpty())
        return GroupFault::NoOutputs;

    storeRecords(music.value(kKeyMusic).toArray(), kInputCount, kInputRecordSize,
                 [&](int i) { return target.input(i); });
    storeRecords(output.value(kKeyOutput).toArray(), kOutputCount, kOutputRecordSize,
                 [&](int k) { return target.output(k); });
    return GroupFault::None;
}

} // namespace

// What a document is read into before anything reaches the parameter data,
// so a file that fails half-way leaves the data as it was.
struct PresetFileCodec::Staging {
    // Before storing, the reader copies the current data into the members it uses. A single scene
    // uses work alone; a complete device uses all three.
    ParameterImage work;
    SystemBlock system[2];
    ParameterImage store[2][kPresetSlots];
};

PresetFileCodec::PresetFileCodec()
{
    // The process's locale codec stays UTF-8; name fields use GBK explicitly.
    m_company = {QStringLiteral("VMQ"),          Config::presetCompanyBriefingEn,
                 Config::presetCompanyBriefingZh, Config::presetCompanyContacts,
                 Config::presetCompanyName,      Config::presetCompanyQq,
                 Config::presetCompanyTel,       Config::presetCompanyWeb,
                 Config::presetCompanyWeixin};
    // Filled by position in the order of the CompanyBlock fields, so reordering that struct would
    // shift the values. The first one, brand, is what validate compares when the file is read
    // back.
    m_client = {g_presetBrandCode, g_makerName,          g_makerName,
                QString(),         g_makerName,          QStringLiteral("QQ"),
                Config::presetClientTel, g_makerWebAddress, QStringLiteral("WEIXIN")};
    // Copied once at construction; a later change of these globals does not reach m_dataInfo,
    // whereas validate compares with g_productName as it is at the time of reading.
    m_dataInfo.machineType = g_productName;
    m_dataInfo.mcuVersion = g_firmwareIdC;
    m_dataInfo.pcVersion = g_programVersionId;
}

QByteArray PresetFileCodec::scramble(QByteArray bytes)
{
    // bytes is a by-value parameter and data() detaches it, so the caller's array stays as it was.
    char *data = bytes.data();
    // Byte 0 of each block is left unchanged and byte 1 is XORed with 1: a text starting with {"
    // (0x7B 0x22) becomes 0x7B 0x23. In blocks longer than 256 bytes the mask starts the key over,
    // so byte 256 is XORed with 0 again.
    for (int i = 0; i < bytes.size(); ++i)
        data[i] = char(quint8(data[i]) ^ ((i % kScrambleBlockLength) & 0xFF));
    return bytes;
}

// --- Writing ------------------------------------------------------------------

bool PresetFileCodec::saveFile(const QString &path, bool single) const
{
    if (!single)
        return saveCompleteFile(path, programImages());
    const QJsonObject document = buildSingleDocument();
    return writeDocument(path, document);
}

bool PresetFileCodec::saveCompleteFile(const QString &path, const PresetImageSet &from) const
{
    return writeDocument(path, buildCompleteDocument(from));
}

bool PresetFileCodec::writeDocument(const QString &path, const QJsonObject &document)
{
    // An empty document is refused before the file is opened, so the existing file stays.
    if (document.isEmpty())
        return false;
    const QByteArray bytes = scramble(QJsonDocument(document).toJson(QJsonDocument::Compact));

    // Written beside the target and renamed over it on commit: a failed or
    // interrupted save never leaves a half-written file in its place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // write() returns -1 on an error, which this comparison catches along with a short write.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// The order of the inserts has no effect on the file, since QJsonObject keeps its keys sorted.
QJsonObject PresetFileCodec::buildSingleDocument() const
{
    QJsonObject document;
    document.insert(kKeyCompany, companyToJson());
    document.insert(kKeyClient, clientToJson());
    document.insert(kKeyDataInfo, dataInfoToJson());
    document.insert(kKeyData, liveGroupToJson());
    document.insert(kKeyFileType, kSingleType);
    return document;
}

QJsonObject PresetFileCodec::buildCompleteDocument() const
{
    return buildCompleteDocument(programImages());
}

QJsonObject PresetFileCodec::buildCompleteDocument(const PresetImageSet &from) const
{
    QJsonObject document;
    document.insert(kKeyFileType, kCompleteType);
    document.insert(kKeyCompany, companyToJson());
    document.insert(kKeyClient, clientToJson());
    document.insert(kKeyDataInfo, dataInfoToJson());
    // Unit 1 comes from the system blocks, unit 2 from the shadow blocks when the set has them.
    // "cas_system" is written only with a second unit, and its absence tells the reader that the
    // file holds no unit 2 block.
    document.insert(kKeySystem, bytesToJson(from.system[0].bytes, kSystemBytesCarried));
    // Unit 2 as the device last held it.
    const SystemBlock *cascade = from.shadowSystem ? from.shadowSystem : from.system;
    if (from.secondUnit)
        document.insert(kKeyCascadeSystem, bytesToJson(cascade[1].bytes, kSystemBytesCarried));
    QJsonArray groups;
    groups.append(groupToObject({from.work, nullptr}));
    const ParameterImage(*store)[kPresetSlots] = from.store;
    // Appended in slot order after the live group, because the reader knows a group by its
    // position alone.
    for (int slot = 1; slot <= kPresetSlots; ++slot)
        groups.append(groupToObject(slotRecords(store, slot)));
    document.insert(kKeyData, groups);
    return document;
}

// The set holds pointers into the globals, so reading or writing through it touches the live data.
// Only secondUnit is a copy, taken at the time of the call.
PresetImageSet PresetFileCodec::programImages()
{
    PresetImageSet set;
    set.work = &g_workImage;
    set.shadow = &g_shadowImage;
    set.system = g_systemBlocks;
    set.shadowSystem = g_shadowSystemBlocks;
    set.store = g_presetStore;
    set.secondUnit = g_cascadePresent;
    return set;
}

QJsonObject PresetFileCodec::companyToJson() const
{
    return companyBlockToJson(m_company);
}

QJsonObject PresetFileCodec::clientToJson() const
{
    return companyBlockToJson(m_client);
}

QJsonObject PresetFileCodec::dataInfoToJson() const
{
    // Works on a copy, so the method can be const and dataInfo() does not show the time stamp.
    PresetDataInfo info = m_dataInfo;
    info.uploadTime = QDateTime::currentDateTime().toString(QStringLiteral("yyyy.MM.dd hh:mm:ss.zzz ddd"));
    QJsonObject object;
    for (const DataInfoKey &k : kDataInfoKeys) {
        if (k.text)
            object.insert(QLatin1String(k.key), info.*k.text);
        else
            object.insert(QLatin1String(k.key), info.*k.number);
    }
    return object;
}

QJsonObject PresetFileCodec::liveGroupToJson() const
{
    return groupToObject({&g_workImage, nullptr});
}

QJsonObject PresetFileCodec::groupToJson(int index) const
{
    if (index == 0)
        return liveGroupToJson();
    // An index out of range gives an empty object, which cannot be mistaken for a group, as a
    // written group always has its name, inputs and outputs.
    if (index < 1 || index > kPresetSlots)
        return QJsonObject();
    // Seen as const so that slotRecords deduces the const form of GroupRecords that groupToObject
    // takes.
    const ParameterImage(&store)[2][kPresetSlots] = g_presetStore;
    return groupToObject(slotRecords(store, index));
}

// --- Reading ------------------------------------------------------------------

bool PresetFileCodec::readBounded(const QString &path, QByteArray *bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Bounded read: the size of a pipe or special file may not be known up front.
    if (file.size() > kMaxFileBytes)
        return false;
    *bytes = file.read(kMaxFileBytes + 1);
    // Also reached when nothing could be read. The empty array is then refused by parseDocument,
    // as empty text is not a JSON document.
    return true;
}

bool PresetFileCodec::loadFile(const QString &path, bool single)
{
    QByteArray bytes;
    return readBounded(path, &bytes) && loadBytes(bytes, single);
}

// A file that cannot be opened or parsed gives false with nothing added to the report; messages
// come only from the checks on the parsed document.
bool PresetFileCodec::loadCompleteFile(const QString &path, const PresetImageSet &into, PresetReadReport *report)
{
    QByteArray bytes;
    QJsonObject document;
    return readBounded(path, &bytes) && parseDocument(bytes, &document)
        && readCompleteDocument(document, into, report);
}

bool PresetFileCodec::parseDocument(const QByteArray &fileBytes, QJsonObject *object)
{
    // Needed beside the check in readBounded: loadBytes gets its bytes directly, and a source
    // whose size was unknown arrives here with kMaxFileBytes + 1 bytes when it is too long.
    if (fileBytes.size() > kMaxFileBytes)
        return false;
    const QByteArray text = scramble(fileBytes);
    QJsonParseError error;
    QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError) {
        // Second attempt for a document followed by other data: only the text before the first
        // line feed is parsed. Compact JSON contains no raw line feed, as those within strings are
        // escaped, so the cut cannot fall inside such a document. Indented JSON is accepted by the
        // first attempt and never gets here.
        const int lineFeed = text.indexOf('\n');
        if (lineFeed < 0)
            return false;
        document = QJsonDocument::fromJson(text.left(lineFeed), &error);
        if (error.error != QJsonParseError::NoError)
            return false;
    }
    if (!document.isObject())
        return false;
    *object = document.object();
    return true;
}

bool PresetFileCodec::loadBytes(const QByteArray &fileBytes, bool single)
{
    QJsonObject document;
    if (!parseDocument(fileBytes, &document))
        return false;
    return single ? readSingleDocument(document) : readCompleteDocument(document);
}

bool PresetFileCodec::validateDocument(const QJsonObject &document, const QString &expectedType) const
{
    return validate(document, expectedType, nullptr);
}

// The first failing check decides the message, and the order matters: the file type is tested
// before the model, so a scene file opened as a complete device is reported as the wrong type even
// if it is for another model too.
bool PresetFileCodec::validate(const QJsonObject &document, const QString &expectedType,
                               PresetReadReport *report) const
{
    // A missing key, a value of another type and an empty object all look the same here, since
    // toObject() returns an empty object for each.
    if (document.value(kKeyDataInfo).toObject().isEmpty()) {
        showReaderError(report, kMissingInfo.text());
        return false;
    }
    const QJsonObject client = document.value(kKeyClient).toObject();
    // The one check that fails without a message.
    if (client.isEmpty())
        return false;
    if (document.value(kKeyFileType).toString() != expectedType) {
        showReaderError(report, (expectedType == kCompleteType ? kNotComplete : kNotSingle).text(),
                        MsgBoxButtonMode::Ok);
        return false;
    }
    const QString machine = document.value(kKeyDataInfo).toObject().value(QStringLiteral("data_machine_type")).toString();
    const QString brand = client.value(QStringLiteral("company_brand")).toString();
    // The model is taken from "data_info" but the brand from "client"; the brand in "vmq" is not
    // compared. Both must match exactly, including case.
    if (machine != g_productName || brand != g_presetBrandCode) {
        showReaderError(report, kOtherModel.text().arg(g_productName));
        return false;
    }
    if (document.value(kKeyCompany).toObject().isEmpty()) {
        showReaderError(report, kMissingInfo.text());
        return false;
    }
    return true;
}

bool PresetFileCodec::readSingleDocument(const QJsonObject &document)
{
    if (!validateDocument(document, kSingleType))
        return false;
    std::unique_ptr<Staging> staging(new Staging);
    // Seeded with the live group, so records or bytes that the file leaves out keep their current
    // values.
    staging->work = g_workImage;
    if (!readLiveGroup(document.value(kKeyData).toObject(), *staging, nullptr))
        return false;
    dropSoloMutes();   // a solo's kept on bytes belong to the image being replaced
    g_workImage = staging->work;
    // Taken after g_workImage is replaced, so both images hold the same bytes after a load.
    g_shadowImage = g_workImage;
    return true;
}

bool PresetFileCodec::readCompleteDocument(const QJsonObject &document)
{
    return readCompleteDocument(document, programImages(), nullptr);
}

bool PresetFileCodec::readCompleteDocument(const QJsonObject &document, const PresetImageSet &into,
                                           PresetReadReport *report)
{
    if (!validate(document, kCompleteType, report))
        return false;
    const QJsonArray system = document.value(kKeySystem).toArray();
    if (system.isEmpty()) {
        showReaderError(report, kNoSystem.text());
        return false;
    }

    // On the heap because it holds two units' worth of complete slot images; the unique_ptr frees
    // it on every early return.
    std::unique_ptr<Staging> staging(new Staging);
    staging->work = *into.work;
    // The sizes come from the staging arrays, since into.system and into.store are pointers. The
    // set must therefore provide both system blocks and the slots of both units, even when
    // secondUnit is false.
    std::memcpy(staging->system, into.system, sizeof staging->system);
    std::memcpy(staging->store, into.store, sizeof staging->store);

    storeBytes(staging->system[0].bytes, kSystemBytesCarried, system);
    // Three cases for unit 2: a block in the file is stored whether or not a second unit is
    // present; without one, a present second unit takes over unit 1's new settings; with neither,
    // its block stays as it was. Unit 1 must already be stored for the second case.
    const QJsonArray cascadeSystem = document.value(kKeyCascadeSystem).toArray();
    if (!cascadeSystem.isEmpty())
        storeBytes(staging->system[1].bytes, kSystemBytesCarried, cascadeSystem);
    else if (into.secondUnit)
        std::memcpy(staging->system[1].bytes, staging->system[0].bytes, kSystemBlockCopied);

    const QJsonArray groups = document.value(kKeyData).toArray();
    if (groups.isEmpty()) {
        showReaderError(report, kNoGroups.text());
        return false;
    }
    // Groups beyond the live one and the six slots have nowhere to go.
    const int count = qMin(groups.size(), kGroupsCarried);
    // A file with fewer groups is accepted: with 3 groups, the live group and slots 1 and 2 are
    // replaced and the other slots keep their data.
    for (int i = 0; i < count; ++i) {
        if (!readGroup(groups.at(i).toObject(), i, *staging, report)) {
            // i equals the slot number, with 0 for the live group. For the live group this follows
            // the more exact message of readLiveGroup; for a slot it is the only one.
            showReaderError(report, kGroupFailed.text().arg(i));
            return false;
        }
    }

    // Nothing from here on can fail, so the set is replaced as a whole. A set other than the
    // program's leaves the solo state alone.
    if (into.work == &g_workImage)
        dropSoloMutes();   // a solo's kept on bytes belong to the image being replaced
    std::memcpy(into.system, staging->system, sizeof staging->system);
    // Must follow the copy into into.system, which is the source here. The shadow takes only the
    // first kSystemBlockCopied bytes of a block, and unit 2's only when that unit is present.
    if (into.shadowSystem) {
        std::memcpy(into.shadowSystem[0].bytes, into.system[0].bytes, kSystemBlockCopied);
        if (into.secondUnit)
            std::memcpy(into.shadowSystem[1].bytes, into.system[1].bytes, kSystemBlockCopied);
    }
    *into.work = staging->work;   // group 0 is always read: the live group
    if (into.shadow)
        *into.shadow = *into.work;
    std::memcpy(into.store, staging->store, sizeof staging->store);
    // Set on success only; after a failed read the flag keeps the value the caller gave it.
    if (report)
        report->secondUnitSystem = !cascadeSystem.isEmpty();
    return true;
}

bool PresetFileCodec::readGroup(const QJsonObject &group, int index, Staging &staging,
                                PresetReadReport *report) const
{
    if (index == 0)
        return readLiveGroup(group, staging, report);
    if (index < 1 || index > kPresetSlots)
        return false;
    // The kind of fault is dropped for a slot; the caller reports just the group number.
    return storeGroup(group, slotRecords(staging.store, index)) == GroupFault::None;
}

// The live group has all channels in one image, hence the null second unit. Shared by both file
// types, so a scene and a complete device give the same messages for a faulty live group.
bool PresetFileCodec::readLiveGroup(const QJsonObject &group, Staging &staging, PresetReadReport *report) const
{
    switch (storeGroup(group, {&staging.work, nullptr})) {
    case GroupFault::None:
        return true;
    case GroupFault::NoName:
        showReaderError(report, kNoName.text());
        break;
    case GroupFault::NoInputs:
        showReaderError(report, kNoInputs.text());
        break;
    case GroupFault::NoOutputs:
        showReaderError(report, kNoOutputs.text());
        break;
    }
    return false;
}

// The read methods above do not call this or the two setters below: loading a file checks its
// profile but leaves m_company, m_client and m_dataInfo alone.
void PresetFileCodec::companyFromJson(const QJsonObject &object)
{
    companyBlockFromJson(m_company, object);
}

void PresetFileCodec::clientFromJson(const QJsonObject &object)
{
    companyBlockFromJson(m_client, object);
}

void PresetFileCodec::dataInfoFromJson(const QJsonObject &object)
{
    // Every field is overwritten, including those with a default: without "data_head_data"
    // headData becomes 0, not 94, and without "data_group_name" groupName becomes empty.
    for (const DataInfoKey &k : kDataInfoKeys) {
        const QJsonValue value = object.value(QLatin1String(k.key));
        if (k.text)
            m_dataInfo.*k.text = value.toString();
        else
            m_dataInfo.*k.number = value.toInt(0);
    }
}
