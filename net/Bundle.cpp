/*
 * Builds outgoing messages as a chain of pooled streams and passes the chain to the network
 * interface. newMessage closes the previous message and writes the next header; the write methods
 * announce their size to checkStream, which counts it and starts another stream when room runs
 * out. fini puts the counted length into the header and queues the last stream, after which send
 * delivers the queue and recycles the bundle. Outside the constructor, a filled hotfix slot takes
 * the place of the native body.
 */
#include "net/Bundle.h"

#include <cassert>
#include <utility>

#include "net/Dbg.h"
#include "platform/runtime/Errors.h"

namespace GameNet {

Bundle::Bundle() : stream(std::make_shared<MemoryStream>()) {
    if (hotfix_ctor) {
        hotfix_ctor.Invoke<void>(this);
    }
}

// _curMsgStreamIndex counts the current message's streams already moved to streamList, so the
// header's stream lies that far from the end. With 5 queued streams and an index of 2 it is
// streamList[3].
MemoryStream& Bundle::FirstStream() {
    if (_curMsgStreamIndex == 0) {
        return *stream;
    }
    return *streamList[streamList.size() - static_cast<std::size_t>(_curMsgStreamIndex)];
}

// Takes back the current message only; earlier messages stay queued. With msgtype cleared, further
// writes throw until newMessage is called.
void Bundle::DropMessage() {
    // Every message starts a stream of its own, so its streams are the last ones and the current one.
    for (std::int32_t i = 0; i < _curMsgStreamIndex; ++i) {
        streamList.back()->reclaimObject();
        streamList.pop_back();
    }
    stream->clear();
    --numMessage;
    msgtype = nullptr;
    messageLength = 0;
    _curMsgStreamIndex = 0;
}

void Bundle::newMessage(const std::shared_ptr<Message>& mt) {
    if (hotfix_newMessage) {
        return hotfix_newMessage.Invoke<void>(this, mt);
    }
    if (!mt) {
        throw Runtime::ArgumentNullException("Value cannot be null. (Parameter 'mt')");
    }
    // Must run while msgtype still names the previous message, whose length may have to be filled
    // in. It also leaves an empty stream, so the new header starts at offset 0.
    fini(false);
    msgtype = mt;
    ++numMessage;
    // The header bypasses checkStream, so messageLength counts the body alone.
    stream->writeUint16(mt->id);
    if (mt->msglen == Message::VARIABLE_LENGTH) {
        // Holds the place of the length, which is known only when the body is complete.
        stream->writeUint16(0);
        messageLength = 0;
    }
    _curMsgStreamIndex = 0;
}

// Makes room for v bytes and counts them. A write calls it first, because it may replace stream,
// and v must match the bytes written, because the sum ends up in the length field.
void Bundle::checkStream(std::int32_t v) {
    if (hotfix_checkStream) {
        return hotfix_checkStream.Invoke<void>(this, v);
    }
    if (!msgtype) {
        throw Runtime::InvalidOperationException("Bundle::checkStream: no message started!");
    }
    const bool variable = msgtype->msglen == Message::VARIABLE_LENGTH;
    // At 65530 counted bytes of a variable-length body, 4 more give 65534 and fit, while 5 more
    // give 65535 and are refused.
    if (v > MemoryStream::BUFFER_MAX ||
        (variable && static_cast<std::int64_t>(messageLength) + v >= MESSAGE_BODY_LIMIT)) {
        // Copied first, because DropMessage clears msgtype.
        const std::string name = msgtype->name;
        DropMessage();
        throw Runtime::ArgumentOutOfRangeException("Bundle::checkStream: message '" + name +
                                                   "' refused: a value of " + std::to_string(v) +
                                                   " bytes does not fit!");
    }
    if (stream->space() < static_cast<std::uint32_t>(v)) {
        // The old stream is queued as part of the same message, and the index grows with it so
        // that FirstStream still finds the header.
        streamList.push_back(std::exchange(stream, MemoryStream::createObject()));
        ++_curMsgStreamIndex;
    }
    messageLength += v;
}

void Bundle::writeInt8(std::int8_t v) {
    if (hotfix_writeInt8) {
        return hotfix_writeInt8.Invoke<void>(this, v);
    }
    checkStream(1);
    stream->writeInt8(v);
}

void Bundle::writeUint8(std::uint8_t v) {
    if (hotfix_writeUint8) {
        return hotfix_writeUint8.Invoke<void>(this, v);
    }
    checkStream(1);
    stream->writeUint8(v);
}

void Bundle::writeInt16(std::int16_t v) {
    if (hotfix_writeInt16) {
        return hotfix_writeInt16.Invoke<void>(this, v);
    }
    checkStream(2);
    stream->writeInt16(v);
}

void Bundle::writeUint16(std::uint16_t v) {
    if (hotfix_writeUint16) {
        return hotfix_writeUint16.Invoke<void>(this, v);
    }
    checkStream(2);
    stream->writeUint16(v);
}

void Bundle::writeInt32(std::int32_t v) {
    if (hotfix_writeInt32) {
        return hotfix_writeInt32.Invoke<void>(this, v);
    }
    checkStream(4);
    stream->writeInt32(v);
}

void Bundle::writeUint32(std::uint32_t v) {
    if (hotfix_writeUint32) {
        return hotfix_writeUint32.Invoke<void>(this, v);
    }
    checkStream(4);
    stream->writeUint32(v);
}

void Bundle::writeInt64(std::int64_t v) {
    if (hotfix_writeInt64) {
        return hotfix_writeInt64.Invoke<void>(this, v);
    }
    checkStream(8);
    stream->writeInt64(v);
}

void Bundle::writeUint64(std::uint64_t v) {
    if (hotfix_writeUint64) {
        return hotfix_writeUint64.Invoke<void>(this, v);
    }
    checkStream(8);
    stream->writeUint64(v);
}

void Bundle::writeFloat(float v) {
    if (hotfix_writeFloat) {
        return hotfix_writeFloat.Invoke<void>(this, v);
    }
    checkStream(4);
    stream->writeFloat(v);
}

void Bundle::writeDouble(double v) {
    if (hotfix_writeDouble) {
        return hotfix_writeDouble.Invoke<void>(this, v);
    }
    checkStream(8);
    stream->writeDouble(v);
}

void Bundle::writeString(const std::string& v) {
    if (hotfix_writeString) {
        return hotfix_writeString.Invoke<void>(this, v);
    }
    // Before the length is counted, so that a refused text leaves the message as it was.
    MemoryStream::CheckString(v);
    // The cap keeps the sum at or below 0x7FFFFFFF, so the cast cannot yield a negative size that
    // would pass the checks.
    checkStream(
        static_cast<std::int32_t>(std::min<std::uint32_t>(MemoryStream::AsciiLength(v), 0x7FFFFFFE) + 1));
    stream->writeString(v);
}

void Bundle::writeBlob(const std::vector<std::uint8_t>& v) {
    if (hotfix_writeBlob) {
        return hotfix_writeBlob.Invoke<void>(this, v);
    }
    // Four bytes are counted on top of the contents: a blob of 10 asks for 14.
    checkStream(static_cast<std::int32_t>(std::min<std::size_t>(v.size(), 0x7FFFFFF0) + 4));
    stream->writeBlob(v);
}

void Bundle::writeUnicode(const std::string& v) {
    if (hotfix_writeUnicode) {
        return hotfix_writeUnicode.Invoke<void>(this, v);
    }
    // writeBlob does the size check; another checkStream here would count the bytes twice.
    writeBlob(std::vector<std::uint8_t>(v.begin(), v.end()));
}

void Bundle::writePython(const std::vector<std::uint8_t>& v) {
    if (hotfix_writePython) {
        return hotfix_writePython.Invoke<void>(this, v);
    }
    writeBlob(v);
}

void Bundle::writeEntityref(const std::vector<std::uint8_t>& v) {
    if (hotfix_writeEntityref) {
        return hotfix_writeEntityref.Invoke<void>(this, v);
    }
    checkStream(16);
    stream->writeEntityref(v);
}

void Bundle::writeVector2(Engine::Vector2 v) {
    if (hotfix_writeVector2) {
        return hotfix_writeVector2.Invoke<void>(this, v);
    }
    checkStream(8);
    stream->writeVector2(v);
}

void Bundle::writeVector3(Engine::Vector3 v) {
    if (hotfix_writeVector3) {
        return hotfix_writeVector3.Invoke<void>(this, v);
    }
    checkStream(12);
    stream->writeVector3(v);
}

void Bundle::writeVector4(Engine::Vector4 v) {
    if (hotfix_writeVector4) {
        return hotfix_writeVector4.Invoke<void>(this, v);
    }
    checkStream(16);
    stream->writeVector4(v);
}

void Bundle::writeMsgLength() {
    if (hotfix_writeMsgLength) {
        return hotfix_writeMsgLength.Invoke<void>(this);
    }
    if (!msgtype || msgtype->msglen != Message::VARIABLE_LENGTH) {
        return;
    }
    // The id takes bytes 0 and 1 and the length follows, low byte first: a body of 300 bytes
    // (0x012C) stores 0x2C, then 0x01.
    std::vector<std::uint8_t>& first = FirstStream().data();
    first[2] = static_cast<std::uint8_t>(messageLength & 0xFF);
    first[3] = static_cast<std::uint8_t>((messageLength >> 8) & 0xFF);
}

void Bundle::fini(bool issend) {
    if (hotfix_fini) {
        return hotfix_fini.Invoke<void>(this, issend);
    }
    // A refused message leaves the current stream empty; an empty stream is no message.
    if (numMessage > 0 && stream->length() > 0) {
        // Done before the push, because FirstStream counts back from the end of streamList and one
        // more entry would shift it.
        writeMsgLength();
        streamList.push_back(std::exchange(stream, MemoryStream::createObject()));
    }
    if (issend) {
        numMessage = 0;
        msgtype = nullptr;
    }
    _curMsgStreamIndex = 0;
}

bool Bundle::send(NetworkInterfaceBase* networkInterface) {
    if (hotfix_send) {
        return hotfix_send.Invoke<bool>(this, networkInterface);
    }
    fini(true);
    bool sent = true;
    if (networkInterface && networkInterface->valid()) {
        for (const std::shared_ptr<MemoryStream>& s : streamList) {
            // Stopping at the first refusal keeps the server from framing a message with a hole.
            if (!networkInterface->send(*s)) {
                Dbg::ERROR_MSG("Bundle::send: networkInterface refused a stream, the rest is dropped!");
                sent = false;
                break;
            }
        }
    } else {
        Dbg::ERROR_MSG("Bundle::send: networkInterface invalid!");
        sent = false;
    }
    // Runs after success and failure alike, so the caller must not go on using the bundle once
    // send returns.
    reclaimObject();
    return sent;
}

void Bundle::clear() {
    if (hotfix_clear) {
        return hotfix_clear.Invoke<void>(this);
    }
    for (const std::shared_ptr<MemoryStream>& s : streamList) {
        // The current stream is kept and emptied below, so it must not also go to the pool.
        if (s != stream) {
            s->reclaimObject();
        }
    }
    streamList.clear();
    if (stream) {
        stream->clear();
    } else {
        stream = MemoryStream::createObject();
    }
    numMessage = 0;
    messageLength = 0;
    _curMsgStreamIndex = 0;
    msgtype = nullptr;
}

void Bundle::reclaimObject() {
    clear();
    // Shares ownership with the existing holder; a bundle that no shared pointer holds gets null
    // here.
    std::shared_ptr<Bundle> self = weak_from_this().lock();
    assert(self && "a bundle is reclaimed through the shared pointer that holds it");
    ObjectPool<Bundle>::reclaimObject(std::move(self));
}

}  // namespace GameNet
