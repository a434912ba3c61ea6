#pragma once
// Text in the fixed, zero-filled GBK fields of the device records, the
// serial number of the read-only system data and a folder test.
//
// Encoding and decoding always go through an explicit GBK codec; the
// process-wide locale codec is left alone (it stays UTF-8).

#include <QByteArray>
#include <QString>
#include <QStringList>

// The text as GBK bytes; anything after an embedded NUL is dropped.
// Characters GBK has no code for come out as the codec's substitute.
QByteArray toGbk(const QString &text);

// Writes the text into a field of n bytes when its GBK form is shorter than n
// (so the last byte stays 0) and zero-fills the rest. Returns false and leaves
// the field untouched when the text does not fit or GBK cannot encode it.
bool writeGbkField(char *field, int n, const QString &text);

// The text cut to the whole characters that fit in its first n GBK bytes;
// unchanged when it is not longer. A character GBK has no code for stays as
// it is (counted as its substitute), so that the check below still finds it.
QString truncateGbk(const QString &text, int n);

// The characters of the text that GBK has no code for, each once, in the
// order they first appear; empty when the unit can store the whole text.
QStringList charactersGbkLacks(const QString &text);

// The text of a fixed field of n bytes, up to the first zero byte, trimmed.
QString textFromField(const char *field, int n);

// Unit 1's serial number, or an empty text when it holds no digit.
QString serialNumberText();

bool dirExists(const QString &path);
