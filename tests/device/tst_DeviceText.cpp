/*
 * Checks the helpers that turn text into the unit's GBK fields and back, as well as the serial
 * number text and a directory check. A field of n bytes takes at most n - 1 bytes of text and a
 * closing zero; text that is too long or has characters GBK lacks is refused as a whole and leaves
 * the field untouched. The leading :: on many calls is needed where a test slot has the helper's
 * name and would hide it. init resets the parameter globals before each test row.
 */
#include <QtTest>

#include "device/DeviceText.h"
#include "device/ParameterImage.h"

#include <QTemporaryDir>
#include <cstring>

namespace {
// Seven two-byte characters and eight of them.
const QString kSeven = QStringLiteral("前置左高音中置");
// Seven characters are 14 bytes, so with one ASCII letter and the closing zero they just fill 16.
// Eight are 16 bytes and leave no room for the zero.
const QString kEight = QStringLiteral("前置左高音中置低");
}

class TestDeviceText : public QObject {
    Q_OBJECT
private slots:
    void init() { initParameterImage(); }

    void localeCodecLeftAlone()
    {
        // Qt's locale codec applies to the whole process, so a helper that switched it to GBK
        // would change conversions elsewhere.
        QTextCodec *const before = QTextCodec::codecForLocale();
        char field[kPresetNameSize];
        QVERIFY(writeGbkField(field, kPresetNameSize, kSeven));
        QCOMPARE(::textFromField(field, kPresetNameSize), kSeven);
        QCOMPARE(QTextCodec::codecForLocale(), before);
    }

    void toGbkEncodesAndStopsAtNul()
    {
        QCOMPARE(toGbk(QStringLiteral("中")), QByteArray("\xD6\xD0"));
        // A QString can hold a NUL in its middle. The text ends there, as it does when a field is
        // read back.
        QCOMPARE(toGbk(QStringLiteral("ab") + QChar(0) + QStringLiteral("cd")), QByteArray("ab"));
    }

    void roundTripThroughField()
    {
        char field[kPresetNameSize];
        // Filled with 5A first, so that a byte behind the name which the write fails to clear is
        // noticed.
        std::memset(field, 0x5A, sizeof field);
        const QString name = QStringLiteral("我的预设 A");
        QVERIFY(writeGbkField(field, kPresetNameSize, name));
        QCOMPARE(::textFromField(field, kPresetNameSize), name);
        const int used = toGbk(name).size();
        for (int i = used; i < kPresetNameSize; ++i)
            QCOMPARE(int(field[i]), 0);
    }

    void fieldLimit_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("fits");
        QTest::newRow("16: 15 bytes") << 16 << kSeven + "x" << true;
        QTest::newRow("16: 16 bytes") << 16 << kEight << false;
        QTest::newRow("16: 16 ascii") << 16 << QString(16, 'a') << false;
        // Ten letters and one two-byte character are 12 bytes and leave one for the zero. With one
        // letter more it is 13, and the text is refused; the last character is neither split nor
        // dropped.
        QTest::newRow("13: 12 bytes") << 13 << QString(10, 'a') + QStringLiteral("中") << true;
        QTest::newRow("13: two-byte char at the edge") << 13 << QString(11, 'a') + QStringLiteral("中") << false;
        QTest::newRow("13: odd start, 13 bytes") << 13 << QStringLiteral("a前置左高音中") << false;
        QTest::newRow("1: empty text") << 1 << QString() << true;
        QTest::newRow("1: one byte") << 1 << QStringLiteral("a") << false;
        // Even an empty text needs a byte for its zero, so it fits a field of 1 but not one of 0.
        QTest::newRow("0: nothing fits") << 0 << QString() << false;
    }
    void fieldLimit()
    {
        QFETCH(int, n);
        QFETCH(QString, text);
        QFETCH(bool, fits);
        // Guard bytes after the field catch any write past n.
        QByteArray buffer(n + 4, char(0x5A));
        const QByteArray before = buffer;
        QCOMPARE(writeGbkField(buffer.data(), n, text), fits);
        QCOMPARE(buffer.mid(n), before.mid(n));
        if (fits) {
            QCOMPARE(::textFromField(buffer.constData(), n), text);
            QCOMPARE(int(buffer[n - 1]), 0);
        } else {
            // The whole buffer is compared, not just the guard bytes: a refused text must not
            // leave a partial write in the field.
            QCOMPARE(buffer, before);
        }
    }

    void unencodableTextIsRefused_data()
    {
        QTest::addColumn<QString>("text");
        // Both texts are short, so it is their characters and not their length that cause the
        // refusal.
        QTest::newRow("emoji") << QStringLiteral("ab\U0001F600");
        QTest::newRow("thai") << QStringLiteral("名\u0E01");
    }
    void unencodableTextIsRefused()
    {
        QFETCH(QString, text);
        QByteArray field(kPresetNameSize, char(0x5A));
        const QByteArray before = field;
        QVERIFY(!writeGbkField(field.data(), kPresetNameSize, text));
        QCOMPARE(field, before);
    }

    void truncateGbk()
    {
        QCOMPARE(::truncateGbk(QStringLiteral("abc"), 5), QStringLiteral("abc"));
        QCOMPARE(::truncateGbk(QStringLiteral("abc"), 3), QStringLiteral("abc"));
        QCOMPARE(::truncateGbk(QStringLiteral("abcdef"), 4), QStringLiteral("abcd"));
        QCOMPARE(::truncateGbk(QStringLiteral("abc"), 0), QString());
        // The half third character is the decoder's business; the two whole ones stay.
        const QString cut = ::truncateGbk(QStringLiteral("前置左高"), 5);
        QVERIFY2(cut.startsWith(QStringLiteral("前置")), qPrintable(cut));
        // Five bytes hold two characters and half of the third, so at most one replacement
        // character may follow the two whole ones.
        QVERIFY(cut.size() <= 3);
        QVERIFY(!cut.contains(QStringLiteral("左")));
    }

    // What the unit cannot store is named character by character, each once;
    // a surrogate pair is one character.
    void charactersGbkLacks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lacking");
        QTest::newRow("German") << QStringLiteral("Straße") << QStringList{QStringLiteral("ß")};
        QTest::newRow("each once, in order") << QStringLiteral("ß名กßaก")
                                             << QStringList{QStringLiteral("ß"), QStringLiteral("ก")};
        QTest::newRow("emoji") << QStringLiteral("ab😀") << QStringList{QStringLiteral("😀")};
        QTest::newRow("Chinese and ASCII") << QStringLiteral("低音 3way") << QStringList();
        QTest::newRow("pinyin letters GBK has") << QStringLiteral("lǜ sè") << QStringList();
        QTest::newRow("after a NUL: never stored") << QStringLiteral("ab") + QChar(0) + QStringLiteral("ß")
                                                   << QStringList();
    }
    void charactersGbkLacks()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lacking);
        QCOMPARE(::charactersGbkLacks(text), lacking);
        char field[kPresetNameSize];
        // Both helpers must agree on what can be stored. This comparison works only while the
        // texts in the table are short enough for the field.
        QCOMPARE(writeGbkField(field, kPresetNameSize, text), lacking.isEmpty());
    }

    // A cut keeps the characters GBK lacks as they are: the check above then
    // still finds them, where a question mark would be stored silently.
    void truncateKeepsCharactersGbkLacks()
    {
        // A character GBK lacks counts as one byte, so here 13 bytes are simply the first 13
        // characters.
        const QString cut = ::truncateGbk(QStringLiteral("Straßenbahnhofs"), 13);
        QCOMPARE(cut, QStringLiteral("Straßenbahnho"));
        QCOMPARE(::charactersGbkLacks(cut), QStringList{QStringLiteral("ß")});
        // The emoji is two QChars but counts as one byte, so the limit of 3 keeps the pair whole.
        QCOMPARE(::truncateGbk(QStringLiteral("ab😀cd"), 3), QStringLiteral("ab😀"));
    }

    void textFromField_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("blanks only") << QByteArray(15, ' ') + QByteArray(1, 0) << QString();
        QTest::newRow("trimmed") << QByteArray("  Rock  \0\0\0\0\0\0\0\0", 16) << QStringLiteral("Rock");
        QTest::newRow("stops at zero") << QByteArray("ab\0cd\0\0\0", 8) << QStringLiteral("ab");
        // Eight bytes without a zero: the last one is treated as the terminator, and the h is
        // lost.
        QTest::newRow("last byte forced to zero") << QByteArray("abcdefgh") << QStringLiteral("abcdefg");
        QTest::newRow("gbk") << QByteArray("\xD6\xD0\xD6\xC3\0\0", 6) << QStringLiteral("中置");
    }
    void textFromField()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(::textFromField(bytes.constData(), bytes.size()), text);
    }

    void serialNumberText_data()
    {
        QTest::addColumn<QByteArray>("serial");
        QTest::addColumn<QString>("text");
        QTest::newRow("zeros") << QByteArray(40, 0) << QString();
        // A field without any digit is taken as having no serial number.
        QTest::newRow("letters only") << QByteArray("HARLO") << QString();
        QTest::newRow("letters then digits") << QByteArray("HL2023A0042") << QStringLiteral("HL2023A0042");
        QTest::newRow("whole 40 bytes") << QByteArray(40, '7') << QString(40, '7');
        // The search for a digit goes on past the zero, but the text ends at it: the 9 lets the
        // number count, yet only AB comes back.
        QTest::newRow("digit after the zero") << QByteArray("AB\0" "9", 4) << QStringLiteral("AB");
    }
    void serialNumberText()
    {
        QFETCH(QByteArray, serial);
        QFETCH(QString, text);
        quint8 *field = g_systemBlocks[0].bytes + SystemByte::SerialNumber;
        // The shorter serials do not cover all 40 bytes, so remains of an earlier one are cleared
        // first.
        std::memset(field, 0, 40);
        std::memcpy(field, serial.constData(), size_t(serial.size()));
        QCOMPARE(::serialNumberText(), text);
    }

    void dirExists()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(::dirExists(dir.path()));
        QFile file(dir.filePath("f.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(!::dirExists(file.fileName()));
        QVERIFY(!::dirExists(dir.filePath("missing")));
        // QDir takes an empty path for the current directory, which exists, so this case needs its
        // own answer.
        QVERIFY(!::dirExists(QString()));
    }
};

// These tests need no event loop, so no application object is created.
QTEST_APPLESS_MAIN(TestDeviceText)
#include "tst_DeviceText.moc"
