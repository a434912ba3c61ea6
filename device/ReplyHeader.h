#pragma once
// The header of the last valid reply, as the receiver copied it.

#include <QtGlobal>

struct ReplyHeader {
    quint8 status = 0;   // frame byte 4: 'S', 'Q', 'R' or another letter
    quint8 unit = 0;
    quint8 group = 0;
    quint8 block = 0;
    quint8 id = 0;       // channel, system id or firmware command
    quint8 entry = 0;
    quint16 length = 0;  // payload length L
};

extern ReplyHeader g_replyHeader;

// True when storing this reply can index nothing outside the image, the
// preset slots, the system blocks or the status words: unit 1 or 2, group
// 0..6, and for record replies a channel of the unit, an entry of the record
// (or the whole-record mark) and a payload that fits the record; a status
// poll's payload must fit the status words. Replies of other blocks store
// nothing, so only unit and group are checked for them.
// Part of the receiver's contract: DataCommunication stores a reply only
// when this holds, and consumes it without storing otherwise.
bool replyHeaderInBounds(const ReplyHeader &header);
