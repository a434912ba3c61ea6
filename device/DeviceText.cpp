#include "device/DeviceText.h"

#include "device/ParameterImage.h"

#include <QFileInfo>
#include <QTextCodec>

#include <cstring>

namespace {

constexpr int kSerialNumberLength = SystemByte::SerialNumberEnd - SystemByte::SerialNumber;

QTextCodec *gbk()
{
    static QTextCodec *const codec = QTextCodec::codecForName("GBK");
    Q_ASSERT(codec);
    return codec;
}

QString beforeNul(const QString &text)
{
    const int nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

// Decodes up to the first zero byte, or all n bytes when there is none.
QString decodeField(const char *bytes, int n)
{
    const void *zero = std::memchr(bytes, 0, size_t(n));
    const int length = zero ? int(static_cast<const char *>(zero) - bytes) : n;
    return gbk()->toUnicode(bytes, length);
}

QByteArray encodeGbk(const QString &text, int *invalidChars = nullptr)
{
    const QString cut = beforeNul(text);
    QTextCodec::ConverterState state;
    const QByteArray bytes = gbk()->fromUnicode(cut.constData(), cut.size(), &state);
    if (invalidChars)
        *invalidChars = state.invalidChars;
    return bytes;
}

// The text's characters, a surrogate pair kept together.
QStringList characters(const QString &text)
{
    QStringList list;
    for (int i = 0; i < text.size(); ++i) {
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        list << text.mid(i, pair ? 2 : 1);
        i += pair ? 1 : 0;
    }
    return list;
}

} // namespace

QByteArray toGbk(const QString &text)
{
    return encodeGbk(text);
}

bool writeGbkField(char *field, int n, const QString &text)
{
    if (!field || n <= 0)
        return false;
    int invalid = 0;
    const QByteArray bytes = encodeGbk(text, &invalid);
    // A name with substitutes in it would reach the device garbled; refuse it.
    if (invalid > 0 || bytes.size() >= n)
        return false;
    std::memcpy(field, bytes.constData(), size_t(bytes.size()));
    std::memset(field + bytes.size(), 0, size_t(n - bytes.size()));
    return true;
}

QString truncateGbk(const QString &text, int n)
{
    if (n >= toGbk(text).size())
        return text;
    // Cut between characters: decoding the first n bytes would turn the
    // substitutes of unknown characters into real question marks.
    const QString cut = beforeNul(text);
    int bytes = 0;
    int end = 0;
    for (const QString &c : characters(cut)) {
        bytes += encodeGbk(c).size();
        if (bytes > n)
            break;
        end += c.size();
    }
    return cut.left(end);
}

QStringList charactersGbkLacks(const QString &text)
{
    QStringList lacking;
    for (const QString &c : characters(beforeNul(text))) {
        int invalid = 0;
        encodeGbk(c, &invalid);
        if (invalid > 0 && !lacking.contains(c))
            lacking += c;
    }
    return lacking;
}

QString textFromField(const char *field, int n)
{
    if (!field || n <= 0)
        return QString();
    QByteArray copy(field, n);
    copy[n - 1] = 0;
    return decodeField(copy.constData(), n).trimmed();
}

QString serialNumberText()
{
    const char *serial = reinterpret_cast<const char *>(g_systemBlocks[0].bytes + SystemByte::SerialNumber);
    bool hasDigit = false;
    for (int i = 0; i < kSerialNumberLength && !hasDigit; ++i)
        hasDigit = serial[i] >= '0' && serial[i] <= '9';
    if (!hasDigit)
        return QString();
    const void *zero = std::memchr(serial, 0, kSerialNumberLength);
    const int length = zero ? int(static_cast<const char *>(zero) - serial) : kSerialNumberLength;
    return QString::fromLatin1(serial, length);
}

bool dirExists(const QString &path)
{
    // An empty path names no folder (QDir would take it as the current one).
    return !path.isEmpty() && QFileInfo(path).isDir();
}
