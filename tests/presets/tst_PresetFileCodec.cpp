/*
 * Writes preset files from the global parameter images, reads them back and compares the globals
 * byte by byte with what the file should have left there. The larger loading tests share one path:
 * fill or reset the globals, build a document, capture a State, load, and compare the globals with
 * an expected State. Because the globals are shared and reset before each test row, order matters
 * within a test: the expected State has to be captured after the reset and before the load.
 * Refused files are mostly made by editing a valid document with withValueAt and scrambling it
 * with fileBytes.
 */
#include <QtTest>

#include "device/ChannelModel.h"
#include "device/GlobalConstants.h"
#include "device/ParameterImage.h"
#include "device/SettingsStore.h"
#include "presets/PresetFileCodec.h"
#include "tests/support/MsgBoxRecorder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTextCodec>

#include <cstring>
#include <memory>
#include <unistd.h>

namespace {

// Everything the codec reads or stores, captured and compared as bytes.
struct State {
    // A successful load leaves work and shadow equal, so the tests build the expected work image
    // first and then assign it to shadow.
    ParameterImage work;
    ParameterImage shadow;
    // Index 0 goes into the file as "system", while index 1 is filled from "cas_system" when the
    // file has one. The shadow blocks below are compared separately because a load copies a
    // different number of bytes into them.
    SystemBlock system[2];
    SystemBlock shadowSystem[2];
    // The first index is the unit, the second the slot counted from 0, so slot 6 of the file is
    // [0][5] for the first unit and [1][5] for the second.
    ParameterImage store[2][kPresetSlots];

    // Copies the present globals. The State lives on the heap because it holds fourteen whole
    // images, two live ones and six slots for two units, which is a lot for a test's stack frame.
    static std::unique_ptr<State> capture()
    {
        std::unique_ptr<State> s(new State);
        s->work = g_workImage;
        s->shadow = g_shadowImage;
        // The size comes from the member, so the member arrays must keep the dimensions of the
        // globals they mirror; a larger member would read past the end of the global.
        std::memcpy(s->system, g_systemBlocks, sizeof s->system);
        std::memcpy(s->shadowSystem, g_shadowSystemBlocks, sizeof s->shadowSystem);
        std::memcpy(s->store, g_presetStore, sizeof s->store);
        return s;
    }

    // The first differing byte, or an empty text when both are equal.
    QString differenceFrom(const State &other) const
    {
        // Describes one stretch of memory in both States, so that a single loop can compare
        // members of different types.
        struct Region {
            const char *name;
            const void *a;
            const void *b;
            size_t size;
        };
        // A region added to State needs a row here as well as a copy in capture(), otherwise
        // changes to it go unnoticed. The arrays decay to pointers, but sizeof is still taken of
        // the whole array, so both units and the slots are covered.
        const Region regions[] = {
            {"work image", &work, &other.work, sizeof work},
            {"shadow image", &shadow, &other.shadow, sizeof shadow},
            {"system blocks", system, other.system, sizeof system},
            {"shadow system blocks", shadowSystem, other.shadowSystem, sizeof shadowSystem},
            {"preset store", store, other.store, sizeof store},
        };
        for (const Region &r : regions) {
            const auto *a = static_cast<const quint8 *>(r.a);
            const auto *b = static_cast<const quint8 *>(r.b);
            // The index runs through the whole region rather than one record. For "preset store"
            // it counts from the start of the first unit's first slot, so dividing it by the image
            // size gives the unit and slot that differ.
            for (size_t i = 0; i < r.size; ++i) {
                if (a[i] != b[i])
                    return QStringLiteral("%1 byte %2: %3, expected %4").arg(QLatin1String(r.name)).arg(i).arg(a[i]).arg(b[i]);
            }
        }
        return QString();
    }
};

// Takes a fresh capture as the actual side and the argument as the expected side, which is the
// order the message text assumes. The temporary State lives until the returned text has been
// built.
QString differenceFromGlobals(const State &expected)
{
    return State::capture()->differenceFrom(expected);
}

// Distinct non-default bytes everywhere, 0x80 and above included.
void fillPattern(void *memory, size_t size, int seed)
{
    // The factor 131 is odd, so 256 neighbouring bytes take 256 different values before the
    // pattern repeats. With seed 1 the first bytes are 20 and 151: 0 + 17 + 3, then 131 + 17 + 3.
    // A value stored one byte off therefore shows up.
    auto *bytes = static_cast<quint8 *>(memory);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = quint8(i * 131 + size_t(seed) * 17 + 3);
}

// Gives the five regions seeds 1 to 5, so their first bytes are 20, 37, 54, 71 and 88. A codec
// that read the shadow image where it should read the work image would thus store visibly wrong
// bytes. Fields the file does not carry are overwritten too, so a test resets the globals before
// it loads.
void fillKnownState()
{
    fillPattern(&g_workImage, sizeof g_workImage, 1);
    fillPattern(&g_shadowImage, sizeof g_shadowImage, 2);
    fillPattern(g_systemBlocks, sizeof g_systemBlocks, 3);
    fillPattern(g_shadowSystemBlocks, sizeof g_shadowSystemBlocks, 4);
    fillPattern(g_presetStore, sizeof g_presetStore, 5);
}

// Turns a document into the bytes saveFile would write for it: compact JSON, then scrambled. The
// result can go straight to loadBytes or be compared with a file on disk.
QByteArray fileBytes(const QJsonObject &document)
{
    return PresetFileCodec::scramble(QJsonDocument(document).toJson(QJsonDocument::Compact));
}

// Replaces (or, with an undefined value, removes) the member at a path such as
// "data/3/output" or "data/music/music/0"; numeric parts index arrays, "+"
// appends.
QJsonValue withValueAt(const QJsonValue &root, QStringList path, const QJsonValue &value)
{
    // End of the recursion: the path is used up, so the new value takes the place of whatever
    // stood here. Each level above then puts the changed copy back into its own copy, since Qt's
    // JSON values are not edited in place.
    if (path.isEmpty())
        return value;
    const QString key = path.takeFirst();
    // The type of the present node decides how the key is read. In "data/3/output" the 3 is an
    // index because "data" is an array in a complete file; in a single file "data" is an object
    // and its keys are names.
    if (root.isArray()) {
        QJsonArray array = root.toArray();
        if (key == QLatin1String("+")) {
            array.append(value);
            return array;
        }
        // The index has to exist already, as the array is not grown here; "+" is the way to add an
        // element. A key that is not a number would become index 0.
        const int index = key.toInt();
        if (path.isEmpty() && value.isUndefined())
            array.removeAt(index);
        else
            array[index] = withValueAt(array.at(index), path, value);
        return array;
    }
    // A missing or non-object node turns into an empty object, so a path through absent members
    // creates them on the way down.
    QJsonObject object = root.toObject();
    if (path.isEmpty() && value.isUndefined())
        object.remove(key);
    else
        object[key] = withValueAt(object.value(key), path, value);
    return object;
}

// Convenience form for whole documents: splits the path at '/' and unwraps the result. It expects
// at least one key; an empty path would give back the value itself, as an object.
QJsonObject withValueAt(const QJsonObject &root, const QString &path, const QJsonValue &value)
{
    return withValueAt(QJsonValue(root), path.split(QLatin1Char('/')), value).toObject();
}

// Wraps the text in an array because QJsonDocument parses only arrays and objects at the top
// level, while the rows need bare numbers and strings too. Text that does not parse leaves an
// empty array, and reading element 0 of that gives an undefined value.
QJsonValue jsonValue(const QByteArray &text)
{
    return QJsonDocument::fromJson("[" + text + "]").array().at(0);
}

// Counts upwards from first, so numbers(3) is 1, 2, 3. The position of a value can be read from
// the value itself, which shows where a reader stopped or slipped.
QJsonArray numbers(int count, int first = 1)
{
    QJsonArray array;
    for (int i = 0; i < count; ++i)
        array.append(first + i);
    return array;
}

// Replaces whatever the file held, since opening with WriteOnly truncates it. A short write counts
// as failure.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// An unreadable file and an empty one both give an empty array, so callers compare with contents
// that are not empty.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Works on the codec and the global images directly, with no window or device. Data functions name
// the rows, and the test function of the same name without "_data" runs once per row.
class TestPresetFileCodec : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each row of each test function, so no row sees globals left by the
    // one before. Tests that want a chained unit set g_cascadePresent themselves. Language 2
    // selects the Chinese message texts, language 1 the English ones, as the checks test shows.
    void init()
    {
        initParameterImage();
        g_cascadePresent = false;
        g_languageCode = 2;
    }

    // Both kinds of file are tried because each replaces the live group, and with it the on bytes
    // a solo has put aside.
    void loadDropsSoloMutes_data()
    {
        QTest::addColumn<bool>("single");
        QTest::newRow("single") << true;
        QTest::newRow("complete") << false;
    }
    // A solo's kept on bytes belong to the image a file replaces: ending the
    // solo afterwards must not write them over the loaded data.
    void loadDropsSoloMutes()
    {
        QFETCH(bool, single);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("scene"));
        // The file gets 0 for the on bytes and the image then gets 1, so the two sources can be
        // told apart at the end: a final 0 comes from the file, a 1 from the kept mutes.
        for (int o = 0; o < kOutputCount; ++o)
            g_workImage.outputs[o].on = 0;
        PresetFileCodec writer;
        QVERIFY(writer.saveFile(path, single));
        for (int o = 0; o < kOutputCount; ++o)
            g_workImage.outputs[o].on = 1;
        // Has to follow the change to 1, since the bytes kept here are the ones endSolo() could
        // write back. The solo flag is set afterwards to put the globals into the state of a
        // running solo.
        keepSoloMutes();
        g_outputSolo[3] = 1;

        MsgBoxRecorder box;
        PresetFileCodec reader;
        QVERIFY(reader.loadFile(path, single));
        QVERIFY(!soloMutesKept());
        // With nothing kept, ending the solo leaves the outputs alone. Had the load not dropped
        // the kept bytes, output 0 would go back to 1 here and the next line would fail.
        endSolo();
        QCOMPARE(int(g_workImage.outputs[0].on), 0);
    }

    // --- Writing and reading back ---------------------------------------------

    void roundTrip_data()
    {
        QTest::addColumn<bool>("single");
        QTest::addColumn<bool>("cascadeOnWrite");
        QTest::addColumn<bool>("cascadeOnRead");
        QTest::newRow("single") << true << false << false;
        QTest::newRow("single, cascade") << true << true << true;
        QTest::newRow("complete") << false << false << false;
        QTest::newRow("complete, cascade") << false << true << true;
        // The file has no block for the second unit, yet one is present when it is read. The
        // reader then fills the second system block from the first, which is the "else if" branch
        // of the expected State below.
        QTest::newRow("complete without cas_system read while chained") << false << false << true;
    }
    void roundTrip()
    {
        QFETCH(bool, single);
        QFETCH(bool, cascadeOnWrite);
        QFETCH(bool, cascadeOnRead);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("scene"));

        // The pattern makes each saved byte recognisable. The capture two lines on is the source
        // for the expected State, because the reset after saving wipes the globals.
        fillKnownState();
        g_cascadePresent = cascadeOnWrite;
        const std::unique_ptr<State> written = State::capture();
        PresetFileCodec codec;
        QVERIFY(codec.saveFile(path, single));

        // Start from defaults, so that a byte the reader fails to store stays at its default and
        // differs from the pattern. The expected State begins as this fresh state and receives
        // just the parts the file carries.
        initParameterImage();
        g_cascadePresent = cascadeOnRead;
        std::unique_ptr<State> expected = State::capture();
        // The head carries only the name bytes.
        std::memcpy(expected->work.head, written->work.head, kPresetNameSize);
        std::memcpy(expected->work.inputs, written->work.inputs, sizeof expected->work.inputs);
        std::memcpy(expected->work.outputs, written->work.outputs, sizeof expected->work.outputs);
        // Comes after the work image is complete, because a load brings the whole shadow image
        // into line with it, including the head bytes that are not in the file.
        expected->shadow = expected->work;
        // A single file leaves the system blocks and the preset store as they were, so for it the
        // fresh capture already holds the right values there.
        if (!single) {
            std::memcpy(expected->system[0].bytes, written->system[0].bytes, 56);
            // The second unit's block is saved from the shadow system blocks, not from
            // g_systemBlocks, yet it is read back into g_systemBlocks. The source and target in
            // this copy differ on purpose, and the different seeds would expose a mix-up.
            if (cascadeOnWrite)
                std::memcpy(expected->system[1].bytes, written->shadowSystem[1].bytes, 56);
            else if (cascadeOnRead)
                std::memcpy(expected->system[1].bytes, expected->system[0].bytes, kSystemBlockCopied);
            // The shadow receives kSystemBlockCopied bytes of the block as it stands after
            // loading. The system blocks above therefore have to be finished before these copies.
            std::memcpy(expected->shadowSystem[0].bytes, expected->system[0].bytes, kSystemBlockCopied);
            if (cascadeOnRead)
                std::memcpy(expected->shadowSystem[1].bytes, expected->system[1].bytes, kSystemBlockCopied);
            for (int s = 0; s < kPresetSlots; ++s) {
                // The slot name is stored in the first unit's image alone; the second unit's head
                // keeps its defaults. Channel records go to both units.
                std::memcpy(expected->store[0][s].head, written->store[0][s].head, kPresetNameSize);
                for (int unit = 0; unit < 2; ++unit) {
                    // Each unit's slot image uses the first kUnitInputs and kUnitOutputs records.
                    // The image has room for both units' channels, and the records behind a unit's
                    // own share must keep their defaults.
                    std::memcpy(expected->store[unit][s].inputs, written->store[unit][s].inputs,
                                kUnitInputs * kInputRecordSize);
                    std::memcpy(expected->store[unit][s].outputs, written->store[unit][s].outputs,
                                kUnitOutputs * kOutputRecordSize);
                }
            }
        }

        MsgBoxRecorder box;
        PresetFileCodec reader;
        QVERIFY(reader.loadFile(path, single));
        // A successful load is silent; telling the user is left to the caller.
        QVERIFY(box.calls.isEmpty());
        const QString difference = differenceFromGlobals(*expected);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // Fixes the shape of both documents, which files already saved depend on: member names, array
    // lengths and the order of channels. Counts are written as plain numbers here rather than
    // taken from the constants, so changing a constant cannot quietly change the file format.
    void documentLayout()
    {
        fillKnownState();
        g_cascadePresent = true;
        PresetFileCodec codec;
        const QJsonObject single = codec.buildSingleDocument();
        const QJsonObject complete = codec.buildCompleteDocument();

        // QJsonObject sorts its keys, which is why "client" opens a single file and
        // "company_brand" opens the client block.
        const QByteArray text = QJsonDocument(single).toJson(QJsonDocument::Compact);
        QVERIFY(text.startsWith("{\"client\":{\"company_brand\":\"" + g_presetBrandCode.toUtf8() + "\""));
        QVERIFY(!text.contains('\n') && !text.contains("\": ") && !text.contains(", "));
        QCOMPARE(single.keys(), (QStringList{"client", "data", "data_info", "fileType", "vmq"}));
        QCOMPARE(complete.keys(),
                 (QStringList{"cas_system", "client", "data", "data_info", "fileType", "system", "vmq"}));
        QCOMPARE(single.value("fileType").toString(), QStringLiteral("single"));
        QCOMPARE(complete.value("fileType").toString(), QStringLiteral("complete"));
        // Seven entries are the live group at index 0 followed by slots 1 to 6. The live entry has
        // the same form as the "data" object of a single file, which the next line compares.
        QCOMPARE(complete.value("data").toArray().size(), 7);
        QCOMPARE(complete.value("data").toArray().at(0).toObject(), single.value("data").toObject());
        QCOMPARE(complete.value("system").toArray().size(), 56);
        QCOMPARE(complete.value("cas_system").toArray().at(0).toInt(), int(g_shadowSystemBlocks[1][0]));

        const QJsonObject group = single.value("data").toObject();
        const QJsonArray name = group.value("group_name").toArray();
        QCOMPARE(name.size(), 16);
        QCOMPARE(name.at(15).toInt(), int(g_workImage.head[15]));
        const QJsonArray inputs = group.value("music").toObject().value("music").toArray();
        const QJsonArray outputs = group.value("output").toObject().value("output").toArray();
        QCOMPARE(inputs.size(), 36);
        QCOMPARE(outputs.size(), 24);
        QCOMPARE(inputs.at(35).toArray().size(), 112);
        QCOMPARE(outputs.at(23).toArray().size(), 296);
        // Counts bytes of 128 and above to prove that the range check really met some. Bytes read
        // as signed char would have appeared as negative numbers.
        int high = 0;
        for (const QJsonValue &v : outputs.at(23).toArray()) {
            QVERIFY(v.toInt() >= 0 && v.toInt() <= 255);
            high += v.toInt() >= 128;
        }
        QVERIFY(high > 0);
        // Slot 2's unit-2 channels follow unit 1's.
        const QJsonObject slot2 = complete.value("data").toArray().at(2).toObject();
        // Index 18 is the second unit's first input, since the first unit takes 0 to 17; outputs
        // split the same way at 12. Entry 2 of "data" is slot 2, so it is read from
        // g_presetStore[1][1].
        QCOMPARE(slot2.value("music").toObject().value("music").toArray().at(18).toArray().at(5).toInt(),
                 int(g_presetStore[1][1].inputBytes(0)[5]));
        QCOMPARE(slot2.value("output").toObject().value("output").toArray().at(12).toArray().at(7).toInt(),
                 int(g_presetStore[1][1].outputBytes(0)[7]));

        // The same codec object is used again: whether "cas_system" is written depends on the flag
        // at the time of the call, not at construction.
        g_cascadePresent = false;
        QVERIFY(!codec.buildCompleteDocument().contains("cas_system"));
    }

    // Pins the values a new codec writes before any file has been read. The member counts of 9 and
    // 19 catch a field that is added to or dropped from the records.
    void recordDefaults()
    {
        QTextCodec *const localeCodec = QTextCodec::codecForLocale();
        PresetFileCodec codec;
        // Building the codec leaves the process's 8-bit codec alone.
        QCOMPARE(QTextCodec::codecForLocale(), localeCodec);
        const QJsonObject client = codec.clientToJson();
        QCOMPARE(client.value("company_brand").toString(), g_presetBrandCode);
        QCOMPARE(client.value("company_name").toString(), g_makerName);
        QCOMPARE(client.value("company_web").toString(), g_makerWebAddress);
        QCOMPARE(client.value("company_weixin").toString(), QStringLiteral("WEIXIN"));
        QCOMPARE(codec.companyToJson().value("company_brand").toString(), QStringLiteral("VMQ"));
        QCOMPARE(codec.companyToJson().size(), 9);

        const QJsonObject info = codec.dataInfoToJson();
        QCOMPARE(info.size(), 19);
        QCOMPARE(info.value("data_machine_type").toString(), g_productName);
        QCOMPARE(info.value("data_mcu_version").toString(), QStringLiteral("KVRS-CV1.00"));
        QCOMPARE(info.value("data_pc_version").toString(), QStringLiteral("LVRS-CV1.04"));
        QCOMPARE(info.value("data_head_data").toVariant(), QVariant(qlonglong(94)));
        QCOMPARE(info.value("data_encryption_bool").toString(), QStringLiteral("0"));
        QCOMPARE(info.value("data_group_name").toString(), QStringLiteral("Share"));
        // The date and time have a fixed width with milliseconds, followed by one space and a
        // single word without blanks, whose text is left open.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}\\.\\d\\d\\.\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} \\S+$"))
                    .match(info.value("data_upload_time").toString())
                    .hasMatch());

        // Two writes of the same state differ only in the time stamp.
        QJsonObject first = codec.buildCompleteDocument();
        QJsonObject second = codec.buildCompleteDocument();
        // Both documents get the same value in place of the time stamp, so the comparison covers
        // all the rest.
        first = withValueAt(first, "data_info/data_upload_time", QJsonValue());
        second = withValueAt(second, "data_info/data_upload_time", QJsonValue());
        QCOMPARE(first, second);

    }

    // Reads the small records without a file. Members that are absent do not keep the codec's
    // defaults: the head data is 94 in a new codec, but 0 once an object without that member has
    // been read.
    void recordsFromJson()
    {
        PresetFileCodec writer;
        PresetFileCodec reader;
        QJsonObject company = writer.companyToJson();
        company["company_qq"] = QStringLiteral("42");
        reader.companyFromJson(company);
        QCOMPARE(reader.company().qq, QStringLiteral("42"));
        reader.dataInfoFromJson(QJsonObject{{"data_group_num", 5}, {"data_user_name", "x"}});
        QCOMPARE(reader.dataInfo().groupNum, 5);
        QCOMPARE(reader.dataInfo().headData, 0);
        QCOMPARE(reader.dataInfo().userName, QStringLiteral("x"));
    }

    void scramble_data()
    {
        QTest::addColumn<int>("length");
        // The lengths sit on both sides of a block boundary. With b + 1 bytes, the last one is
        // index b, where the key starts again at 0; with 3b + 5, the last index 3b + 4 is combined
        // with 4.
        const int b = PresetFileCodec::kScrambleBlockLength;
        for (int n : {0, 1, b - 1, b, b + 1, 3 * b + 5})
            QTest::addRow("%d bytes", n) << n;
    }
    void scramble()
    {
        QFETCH(int, length);
        const int b = PresetFileCodec::kScrambleBlockLength;
        QByteArray plain(length, Qt::Uninitialized);
        for (int i = 0; i < length; ++i)
            plain[i] = char(i * 37 + 11);
        const QByteArray scrambled = PresetFileCodec::scramble(plain);
        QCOMPARE(scrambled.size(), length);
        // The operation is an exclusive or with the position in the block, so applying it twice
        // gives the input back. One function therefore serves for saving and loading.
        QCOMPARE(PresetFileCodec::scramble(scrambled), plain);
        for (int i = 0; i < length; ++i)
            QCOMPARE(quint8(scrambled[i] ^ plain[i]), quint8((i % b) & 0xFF));
        // The first byte is combined with 0 and stays as it is, so a text of one byte comes out
        // unchanged and has to be left out of this check.
        if (length > 1)
            QVERIFY(scrambled != plain);
    }

    void scrambleShortText()
    {
        // Worked by hand: 'a' with 0 stays 'a', 'b' (0x62) with 1 gives 0x63, 'c', and 'c' (0x63)
        // with 2 gives 0x61, 'a'.
        QCOMPARE(PresetFileCodec::scramble("abc"), QByteArray("a" "c" "a"));
    }

    void fileIsScrambledCompactJson()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.qxsh"));
        PresetFileCodec codec;
        QVERIFY(codec.saveFile(path, true));
        const QByteArray text = PresetFileCodec::scramble(readBytes(path));
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(text, &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        // Parsing and writing again must give the identical text. That rules out indentation and
        // bytes after the document, as well as any loss in the parser.
        QCOMPARE(document.toJson(QJsonDocument::Compact), text);
    }

    // --- The checks ------------------------------------------------------------

    void checks_data()
    {
        QTest::addColumn<bool>("singleFile");   // the kind of file written
        QTest::addColumn<bool>("readSingle");   // the kind the reader expects
        QTest::addColumn<QString>("path");      // ';' between several members
        QTest::addColumn<QByteArray>("value");  // JSON text, empty: remove the member
        QTest::addColumn<QStringList>("zh");
        QTest::addColumn<QStringList>("en");
        // The button mode of the first message. Rows about the wrong kind of file expect a box
        // with an Ok button, the others a notice without buttons; rows with no texts expect no
        // message and ignore this column.
        QTest::addColumn<int>("firstMode");

        const int none = MsgBoxButtonMode::NoButtons;
        const QStringList missingZh{"音效信息缺失"}, missingEn{"Missing sound effect information"};
        const QStringList modelZh{"非型号Harlo的音效文件"}, modelEn{"Not a sound effect file for model Harlo"};
        QTest::newRow("no data_info") << true << true << "data_info" << QByteArray() << missingZh << missingEn << none;
        QTest::newRow("empty data_info") << true << true << "data_info" << QByteArray("{}") << missingZh << missingEn << none;
        QTest::newRow("no client") << true << true << "client" << QByteArray() << QStringList() << QStringList() << none;
        QTest::newRow("client not an object") << true << true << "client" << QByteArray("[1]") << QStringList() << QStringList() << none;
        QTest::newRow("single opened as complete") << true << false << "" << QByteArray()
            << QStringList{"非整机音效文件"} << QStringList{"Not All Presets"} << int(MsgBoxButtonMode::Ok);
        QTest::newRow("complete opened as single") << false << true << "" << QByteArray()
            << QStringList{"非单机音效文件"} << QStringList{"Not PC Preset"} << int(MsgBoxButtonMode::Ok);
        QTest::newRow("file type in other case") << true << true << "fileType" << QByteArray("\"Single\"")
            << QStringList{"非单机音效文件"} << QStringList{"Not PC Preset"} << int(MsgBoxButtonMode::Ok);
        QTest::newRow("other product") << true << true << "data_info/data_machine_type" << QByteArray("\"Other\"")
            << modelZh << modelEn << none;
        QTest::newRow("other brand code") << false << false << "client/company_brand" << QByteArray("\"7\"")
            << modelZh << modelEn << none;
        QTest::newRow("no company block") << true << true << "vmq" << QByteArray() << missingZh << missingEn << none;
        QTest::newRow("no group name") << true << true << "data/group_name" << QByteArray()
            << QStringList{"无音效名称数据"} << QStringList{"No sound effect name data"} << none;
        QTest::newRow("no inputs") << true << true << "data/music" << QByteArray("{}")
            << QStringList{"无输入音效数据"} << QStringList{"No input sound effect data"} << none;
        QTest::newRow("no outputs") << true << true << "data/output" << QByteArray()
            << QStringList{"无输出音效数据"} << QStringList{"No output sound effect data"} << none;
        QTest::newRow("no system") << false << false << "system" << QByteArray("[]")
            << QStringList{"无有效系统数据"} << QStringList{"No valid system data available"} << none;
        QTest::newRow("no groups") << false << false << "data" << QByteArray()
            << QStringList{"无有效音效数据"} << QStringList{"No valid sound effect data available"} << none;
        QTest::newRow("slot 3 without outputs") << false << false << "data/3/output" << QByteArray()
            << QStringList{"第3组预置音效数据读取失败"} << QStringList{"Failed to read preset for group 3"} << none;
        QTest::newRow("slot 6 not an object") << false << false << "data/6" << QByteArray("7")
            << QStringList{"第6组预置音效数据读取失败"} << QStringList{"Failed to read preset for group 6"} << none;
        // Two messages in a row: the check on the live group names the missing part, then the loop
        // over the groups reports the entry by its index, 0.
        QTest::newRow("live group without inputs") << false << false << "data/0/music" << QByteArray()
            << QStringList{"无输入音效数据", "第0组预置音效数据读取失败"}
            << QStringList{"No input sound effect data", "Failed to read preset for group 0"} << none;
        // Two checks failing at once: the earlier one speaks.
        QTest::newRow("no data_info, no client") << true << true << "data_info;client" << QByteArray()
            << missingZh << missingEn << none;
        QTest::newRow("no client, wrong kind") << true << false << "client" << QByteArray()
            << QStringList() << QStringList() << none;
        QTest::newRow("wrong kind, other product") << true << false << "data_info/data_machine_type"
            << QByteArray("\"Other\"") << QStringList{"非整机音效文件"} << QStringList{"Not All Presets"}
            << int(MsgBoxButtonMode::Ok);
        // The value goes to each path of the row. As a brand code, {} is not a text and cannot
        // match; as the company block, it is empty. The expected model message shows that the
        // brand is checked first.
        QTest::newRow("other brand code, no company block") << true << true << "client/company_brand;vmq"
            << QByteArray("{}") << modelZh << modelEn << none;
    }
    void checks()
    {
        QFETCH(bool, singleFile);
        QFETCH(bool, readSingle);
        QFETCH(QString, path);
        QFETCH(QByteArray, value);
        QFETCH(QStringList, zh);
        QFETCH(QStringList, en);
        QFETCH(int, firstMode);

        fillKnownState();
        PresetFileCodec codec;
        QJsonObject document = singleFile ? codec.buildSingleDocument() : codec.buildCompleteDocument();
        // An empty path has no parts left after splitting, so the document stays valid and the
        // wrong kind alone makes it fail.
        for (const QString &member : path.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            document = withValueAt(document, member, value.isEmpty() ? QJsonValue() : jsonValue(value));
        // The document was built from the pattern and the globals now hold defaults. If a refused
        // file stored anything before failing, the pattern would show against this capture.
        initParameterImage();
        const std::unique_ptr<State> before = State::capture();

        // The same bytes are loaded once per language with a new recorder each time, so messages
        // do not add up. The second pass also relies on the first having stored nothing.
        for (int language : {2, 1}) {
            g_languageCode = language;
            MsgBoxRecorder box;
            QVERIFY(!codec.loadBytes(fileBytes(document), readSingle));
            QStringList texts;
            for (const MsgBoxRecorder::Call &call : box.calls) {
                texts << call.text;
                QCOMPARE(call.kind, int(MsgBoxKind::Error));
            }
            QCOMPARE(texts, language == 1 ? en : zh);
            if (!box.calls.isEmpty()) {
                QCOMPARE(box.calls.first().mode, firstMode);
                // A box with Ok stays until it is answered, given as 0 ms; a notice without
                // buttons closes after kMsgBoxNoticeMs.
                QCOMPARE(box.calls.first().ms, firstMode == MsgBoxButtonMode::Ok ? 0 : kMsgBoxNoticeMs);
            }
            // Nothing of a failed file is stored, however far it got.
            const QString difference = differenceFromGlobals(*before);
            QVERIFY2(difference.isEmpty(), qPrintable(difference));
        }
    }

    void textsAroundTheDocument_data()
    {
        QTest::addColumn<QByteArray>("plainText");  // %DOC% is the valid document
        QTest::addColumn<bool>("scrambled");
        QTest::addColumn<bool>("loaded");
        QTest::newRow("document") << QByteArray("%DOC%") << true << true;
        // Reading ends at the first line feed. Compact JSON has none of its own, since line feeds
        // inside strings are escaped, so whatever follows the document is ignored. Without the
        // line feed, as in the next row, the same kind of junk makes the text invalid.
        QTest::newRow("line feed and junk") << QByteArray("%DOC%\n\x01\xff junk {") << true << true;
        QTest::newRow("junk without line feed") << QByteArray("%DOC% junk") << true << false;
        // Loading applies the scrambling to whatever it gets, so an unscrambled document turns
        // into garbage and is refused.
        QTest::newRow("plain json") << QByteArray("%DOC%") << false << false;
        QTest::newRow("top level array") << QByteArray("[%DOC%]") << true << false;
        QTest::newRow("empty") << QByteArray() << true << false;
        QTest::newRow("truncated") << QByteArray("%HALF%") << true << false;
    }
    void textsAroundTheDocument()
    {
        QFETCH(QByteArray, plainText);
        QFETCH(bool, scrambled);
        QFETCH(bool, loaded);
        fillKnownState();
        PresetFileCodec codec;
        const QByteArray document = QJsonDocument(codec.buildSingleDocument()).toJson(QJsonDocument::Compact);
        // The placeholders are replaced before scrambling, because the key depends on the position
        // of each byte in the final text.
        plainText.replace("%DOC%", document).replace("%HALF%", document.left(document.size() / 2));
        const std::unique_ptr<State> written = State::capture();
        initParameterImage();
        const std::unique_ptr<State> before = State::capture();

        MsgBoxRecorder box;
        QCOMPARE(codec.loadBytes(scrambled ? PresetFileCodec::scramble(plainText) : plainText, true), loaded);
        QVERIFY(box.calls.isEmpty());
        // Byte 3 belongs to the group name. In the pattern it is 3 * 131 + 17 + 3 = 413, stored as
        // 157, so it tells whether the name came from the file.
        QCOMPARE(g_workImage.head[3], (loaded ? written : before)->work.head[3]);
        if (!loaded)
            QVERIFY(differenceFromGlobals(*before).isEmpty());
    }

    // --- Bad input -------------------------------------------------------------

    void valueConversion_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("stored");
        QTest::newRow("0") << QByteArray("0") << 0;
        QTest::newRow("255") << QByteArray("255") << 255;
        // Whole numbers keep their low eight bits: 300 - 256 = 44, and -257 + 512 = 255.
        QTest::newRow("300") << QByteArray("300") << 44;
        QTest::newRow("-1") << QByteArray("-1") << 255;
        QTest::newRow("-256") << QByteArray("-256") << 0;
        QTest::newRow("-257") << QByteArray("-257") << 255;
        QTest::newRow("2^40 + 7") << QByteArray("1099511627783") << 7;
        // As a double this number would round to 2^53 and store 0; the expected 1 proves that it
        // is read as a 64-bit integer.
        QTest::newRow("2^53 + 1, exact") << QByteArray("9007199254740993") << 1;
        QTest::newRow("int64 min") << QByteArray("-9223372036854775808") << 0;
        // Beyond 64 bits the value is no longer an integer to the reader, so 0 is stored, although
        // the low byte of the written number would be 1.
        QTest::newRow("2^64 + 1, beyond 64 bits") << QByteArray("18446744073709551617") << 0;
        QTest::newRow("1e20") << QByteArray("1e20") << 0;
        QTest::newRow("1e300") << QByteArray("1e300") << 0;
        QTest::newRow("3.0") << QByteArray("3.0") << 3;
        // A fraction is not cut down to its whole part, which would give 1 here; like texts,
        // booleans and containers it counts as 0.
        QTest::newRow("fraction") << QByteArray("1.5") << 0;
        QTest::newRow("negative fraction") << QByteArray("-0.25") << 0;
        QTest::newRow("text") << QByteArray("\"7\"") << 0;
        QTest::newRow("true") << QByteArray("true") << 0;
        QTest::newRow("null") << QByteArray("null") << 0;
        QTest::newRow("array") << QByteArray("[7]") << 0;
        QTest::newRow("object") << QByteArray("{\"a\":7}") << 0;
    }
    void valueConversion()
    {
        QFETCH(QByteArray, value);
        QFETCH(int, stored);
        PresetFileCodec codec;
        // The literal goes into the text as written: Qt's own writer would
        // pass large integers through a double.
        const QJsonValue marker(QStringLiteral("@value@"));
        QJsonObject document = codec.buildSingleDocument();
        // Two places are tried, one in the name and one at the very last byte of the last output
        // record, as names and records need not take the same way through the reader.
        document = withValueAt(document, "data/group_name/1", marker);
        document = withValueAt(document, "data/output/output/23/295", marker);
        const QByteArray text = QJsonDocument(document).toJson(QJsonDocument::Compact).replace("\"@value@\"", value);
        // 0x5A is 90, a value no row expects. A reader that skipped a bad value instead of storing
        // 0 would leave it standing.
        g_workImage.head[1] = 0x5A;
        g_workImage.outputBytes(23)[295] = 0x5A;
        QVERIFY(codec.loadBytes(PresetFileCodec::scramble(text), true));
        QCOMPARE(int(g_workImage.head[1]), stored);
        QCOMPARE(int(g_workImage.outputBytes(23)[295]), stored);
    }

    // Arrays of other lengths than the records: each row changes one array of
    // a file written from the fresh image; only the named bytes may change.
    void arrayBounds_data()
    {
        QTest::addColumn<bool>("single");
        QTest::addColumn<bool>("cascade");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("region");    // where the values land
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("count");         // bytes that become 1, 2, 3...

        QJsonArray longInputs;
        QJsonArray longOutputs;
        // Forty records are more than the 36 inputs and 24 outputs of a group, so the surplus
        // would run into neighbouring memory if the reader did not stop.
        for (int i = 0; i < 40; ++i) {
            longInputs.append(numbers(kInputRecordSize));
            longOutputs.append(numbers(kOutputRecordSize));
        }
        QJsonArray twentyInputs;
        for (int i = 0; i < 20; ++i)
            twentyInputs.append(numbers(1));

        QTest::newRow("name of 20") << true << false << "data/group_name" << QJsonValue(numbers(20)) << "work" << 0 << 16;
        QTest::newRow("name of 3") << true << false << "data/group_name" << QJsonValue(numbers(3)) << "work" << 0 << 3;
        // Inputs start at byte 296 and take 112 bytes each, so record 35 covers 4216 to 4327. The
        // outputs start right behind it at 4328, where the 38 surplus numbers would land.
        QTest::newRow("input record of 150") << true << false << "data/music/music/35" << QJsonValue(numbers(150))
            << "work" << 296 + 35 * kInputRecordSize << kInputRecordSize;
        QTest::newRow("output record of 400") << true << false << "data/output/output/23" << QJsonValue(numbers(400))
            << "work" << 4328 + 23 * kOutputRecordSize << kOutputRecordSize;
        QTest::newRow("first input record of 200") << true << false << "data/music/music/0" << QJsonValue(numbers(200))
            << "work" << 296 << kInputRecordSize;
        // Negative offsets are markers for results that are not one run of bytes. -20 means the
        // first byte of inputs 0 to 19 becomes 1; the rest of those records and inputs 20 to 35
        // keep their values.
        QTest::newRow("20 input records of 1") << true << false << "data/music/music" << QJsonValue(twentyInputs)
            << "work" << -20 << 1;
        // An empty list of records is accepted and changes nothing, unlike an empty "music"
        // object, which the checks above refuse.
        QTest::newRow("empty inner input array") << true << false << "data/music/music" << QJsonValue(QJsonArray())
            << "work" << 0 << 0;
        QTest::newRow("input record not an array") << true << false << "data/music/music/4" << QJsonValue(9)
            << "work" << 0 << 0;
        QTest::newRow("system of 60") << false << false << "system" << QJsonValue(numbers(60)) << "system" << 0 << 56;
        QTest::newRow("cas_system of 200") << false << true << "cas_system" << QJsonValue(numbers(200))
            << "system" << kSystemBlockSize << 56;
        QTest::newRow("slot 6 name of 30") << false << false << "data/6/group_name" << QJsonValue(numbers(30))
            << "store" << 5 * kImageSize << 16;
        // Output 23 of a group is the second unit's output 23 - 12 = 11. The store is addressed as
        // one run of images: six slots of the first unit, then five more to reach the second
        // unit's slot 6.
        QTest::newRow("slot 6 output record 23 of 300") << false << false << "data/6/output/output/23"
            << QJsonValue(numbers(300)) << "store" << (6 + 5) * kImageSize + 4328 + 11 * kOutputRecordSize
            << kOutputRecordSize;
        // -1 stands for both units' outputs of slot 6 filled, 12 records each, and -2 in the next
        // row for both units' inputs, 18 each. The surplus of 16 or 4 records is dropped.
        QTest::newRow("slot 6 with 40 output records") << false << false << "data/6/output/output"
            << QJsonValue(longOutputs) << "store" << -1 << 0;
        QTest::newRow("slot 6 with 40 input records") << false << false << "data/6/music/music"
            << QJsonValue(longInputs) << "store" << -2 << 0;
        // The added group has no inputs or outputs and would be refused if it were read. Loading
        // succeeds, so entries after slot 6 are ignored.
        QTest::newRow("8 groups") << false << false << "data/+"
            << QJsonValue(QJsonObject{{"group_name", numbers(16)}}) << "work" << 0 << 0;
    }
    void arrayBounds()
    {
        QFETCH(bool, single);
        QFETCH(bool, cascade);
        QFETCH(QString, path);
        QFETCH(QJsonValue, value);
        QFETCH(QString, region);
        QFETCH(int, offset);
        QFETCH(int, count);

        g_cascadePresent = cascade;
        PresetFileCodec codec;
        QJsonObject document = single ? codec.buildSingleDocument() : codec.buildCompleteDocument();
        document = withValueAt(document, path, value);
        // The document was written from this same fresh image, so apart from the edited array a
        // load puts back what is already there.
        std::unique_ptr<State> expected = State::capture();
        MsgBoxRecorder box;
        QVERIFY(codec.loadBytes(fileBytes(document), single));
        QVERIFY(box.calls.isEmpty());

        // What the reader must have stored beyond the fresh image.
        auto setNumbers = [](quint8 *at, int n) {
            for (int i = 0; i < n; ++i)
                at[i] = quint8(1 + i);
        };
        // The offset is relative to the start of the region. "system" begins at block 0, which
        // lets a row reach the second block by adding kSystemBlockSize.
        quint8 *base = region == QLatin1String("work") ? expected->work.bytes()
                     : region == QLatin1String("system") ? expected->system[0].bytes
                                                         : expected->store[0][0].bytes();
        if (offset >= 0)
            setNumbers(base + offset, count);
        for (int i = 0; offset == -20 && i < 20; ++i)
            setNumbers(expected->work.inputBytes(i), 1);
        for (int k = 0; offset == -1 && k < kOutputCount; ++k)
            setNumbers(k < kUnitOutputs ? expected->store[0][5].outputBytes(k) : expected->store[1][5].outputBytes(k - 12),
                       kOutputRecordSize);
        for (int i = 0; offset == -2 && i < kInputCount; ++i)
            setNumbers(i < kUnitInputs ? expected->store[0][5].inputBytes(i) : expected->store[1][5].inputBytes(i - 18),
                       kInputRecordSize);
        // The shadows follow from the finished work image and system blocks, so these copies come
        // last. The second block's shadow is touched only when a second unit is present.
        expected->shadow = expected->work;
        if (!single)
            std::memcpy(expected->shadowSystem[0].bytes, expected->system[0].bytes, kSystemBlockCopied);
        if (!single && cascade)
            std::memcpy(expected->shadowSystem[1].bytes, expected->system[1].bytes, kSystemBlockCopied);
        const QString difference = differenceFromGlobals(*expected);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // Tests the size limit on both sides: a file of exactly kMaxFileBytes loads, and one more byte
    // is refused. The refusal is checked through loadFile and loadBytes, and neither shows a
    // message.
    void oversizedFileIsRefused()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("big.qxsh"));
        PresetFileCodec codec;
        // A valid document padded behind a line feed: only its size is wrong.
        QByteArray plain = QJsonDocument(codec.buildSingleDocument()).toJson(QJsonDocument::Compact) + '\n';
        plain.append(QByteArray(int(PresetFileCodec::kMaxFileBytes) - plain.size(), ' '));
        QVERIFY(writeBytes(path, PresetFileCodec::scramble(plain)));
        MsgBoxRecorder box;
        QVERIFY(codec.loadFile(path, true));

        plain.append(' ');
        QVERIFY(writeBytes(path, PresetFileCodec::scramble(plain)));
        QVERIFY(!codec.loadFile(path, true));
        QVERIFY(!codec.loadBytes(PresetFileCodec::scramble(plain), true));
        QVERIFY(box.calls.isEmpty());
    }

    // A file that cannot be opened gives false without a message.
    void unreadableFile()
    {
        PresetFileCodec codec;
        MsgBoxRecorder box;
        QVERIFY(!codec.loadFile(QStringLiteral("/nonexistent/folder/a.qxsh"), true));
        QVERIFY(box.calls.isEmpty());
    }

    // --- Saving --------------------------------------------------------------

    void failedSaveKeepsOldFile_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("folder does not exist") << "missing/a.qxsh";
        QTest::newRow("target is a folder") << "folder";
        QTest::newRow("folder is read-only") << "readonly/a.qxsh";
    }
    void failedSaveKeepsOldFile()
    {
        QFETCH(QString, target);
        QTemporaryDir dir;
        // The inner folder keeps "folder" from being empty, so it cannot simply be removed to make
        // room for a file of that name.
        QVERIFY(QDir(dir.path()).mkpath("folder/inside"));
        QVERIFY(QDir(dir.path()).mkpath("readonly"));
        const QString old = dir.filePath("readonly/a.qxsh");
        QVERIFY(writeBytes(old, "old contents"));
        // Takes the write permission from the folder, not from the file in it. The old file could
        // still be opened and overwritten in place, so the expected failure shows that saving
        // needs to create a file in the folder.
        QFile::setPermissions(dir.filePath("readonly"), QFile::ReadOwner | QFile::ExeOwner);
        // Declared after dir, so it runs before dir is destroyed; QTemporaryDir could not delete
        // the contents of a read-only folder. As a scope guard it also runs when a check fails or
        // the row is skipped, both of which return early.
        const auto restore = qScopeGuard([&] {
            QFile::setPermissions(dir.filePath("readonly"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        });
        if (target.startsWith("readonly") && ::geteuid() == 0)
            QSKIP("root writes into read-only folders");

        PresetFileCodec codec;
        QVERIFY(!codec.saveFile(dir.filePath(target), false));
        QCOMPARE(readBytes(old), QByteArray("old contents"));
        QVERIFY(QFileInfo(dir.filePath("folder/inside")).isDir());
        QVERIFY(!QFileInfo::exists(dir.filePath("missing")));
        // One entry means that the failed save left no partly written file beside the old one.
        QCOMPARE(QDir(dir.filePath("readonly")).entryList(QDir::Files), QStringList{"a.qxsh"});
    }

    void saveReplacesLongerOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("a.qxsh");
        // Two MiB is far longer than a single scene, so leftovers of the old contents would follow
        // the new ones if the file were not replaced as a whole.
        QVERIFY(writeBytes(path, QByteArray(2 * 1024 * 1024, 'x')));
        PresetFileCodec codec;
        QVERIFY(codec.saveFile(path, true));
        // Unscrambles and parses the file, builds its bytes again and compares them with the file.
        // Any remaining 'x' bytes would break the parse or the length.
        QCOMPARE(readBytes(path), fileBytes(QJsonDocument::fromJson(PresetFileCodec::scramble(readBytes(path))).object()));
        QVERIFY(codec.loadFile(path, true));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.qxsh"});
    }
};

// Runs the tests without creating an application object. A test added here must not need an event
// loop or real widgets.
QTEST_APPLESS_MAIN(TestPresetFileCodec)
#include "tst_PresetFileCodec.moc"
