#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hotupdate/hook/HookSlot.h"
#include "net/MemoryStream.h"
#include "net/Message.h"
#include "net/NetworkInterfaceBase.h"
#include "net/ObjectPool.h"

namespace GameNet {

// Assembles outgoing messages over pooled streams, never splitting a value between two streams, and
// sends them. A value that cannot be sent whole (larger than an empty stream, or a variable-length
// body reaching 65535 bytes) refuses its message: ArgumentOutOfRangeException, and nothing of that
// message is kept.
class Bundle : public ObjectPool<Bundle>, public std::enable_shared_from_this<Bundle> {
public:
    // The 16-bit length field cannot state this (it is the escape at the receiver) or more.
    static constexpr std::int32_t MESSAGE_BODY_LIMIT = 0xFFFF;

    Bundle();

    std::shared_ptr<MemoryStream> stream;
    std::vector<std::shared_ptr<MemoryStream>> streamList;
    std::int32_t numMessage = 0;
    std::int32_t messageLength = 0;
    std::shared_ptr<Message> msgtype;
    std::int32_t _curMsgStreamIndex = 0;

    void newMessage(const std::shared_ptr<Message>& mt);
    void writeInt8(std::int8_t v);
    void writeUint8(std::uint8_t v);
    void writeInt16(std::int16_t v);
    void writeUint16(std::uint16_t v);
    void writeInt32(std::int32_t v);
    void writeUint32(std::uint32_t v);
    void writeInt64(std::int64_t v);
    void writeUint64(std::uint64_t v);
    void writeFloat(float v);
    void writeDouble(double v);
    void writeString(const std::string& v);
    void writeBlob(const std::vector<std::uint8_t>& v);
    void writeUnicode(const std::string& v);
    void writePython(const std::vector<std::uint8_t>& v);
    void writeEntityref(const std::vector<std::uint8_t>& v);
    void writeVector2(Engine::Vector2 v);
    void writeVector3(Engine::Vector3 v);
    void writeVector4(Engine::Vector4 v);
    void checkStream(std::int32_t v);
    void writeMsgLength();
    void fini(bool issend);
    // Sends every finished stream in order and returns the bundle to its pool; false, with an error
    // logged, when the interface is invalid or refused a stream (the streams after it are not sent).
    bool send(NetworkInterfaceBase* networkInterface);
    void clear();
    // Clears the bundle and hands it back to its pool; it must be held by a shared pointer.
    void reclaimObject();
    using ObjectPool<Bundle>::reclaimObject;

private:
    MemoryStream& FirstStream();
    void DropMessage();

    TAVRIX_HOOKABLE(Bundle, "GameNet.Bundle");
    TAVRIX_HOTFIX_CTOR();
    TAVRIX_HOTFIX(newMessage);
    TAVRIX_HOTFIX(writeInt8);
    TAVRIX_HOTFIX(writeUint8);
    TAVRIX_HOTFIX(writeInt16);
    TAVRIX_HOTFIX(writeUint16);
    TAVRIX_HOTFIX(writeInt32);
    TAVRIX_HOTFIX(writeUint32);
    TAVRIX_HOTFIX(writeInt64);
    TAVRIX_HOTFIX(writeUint64);
    TAVRIX_HOTFIX(writeFloat);
    TAVRIX_HOTFIX(writeDouble);
    TAVRIX_HOTFIX(writeString);
    TAVRIX_HOTFIX(writeBlob);
    TAVRIX_HOTFIX(writeUnicode);
    TAVRIX_HOTFIX(writePython);
    TAVRIX_HOTFIX(writeEntityref);
    TAVRIX_HOTFIX(writeVector2);
    TAVRIX_HOTFIX(writeVector3);
    TAVRIX_HOTFIX(writeVector4);
    TAVRIX_HOTFIX(checkStream);
    TAVRIX_HOTFIX(writeMsgLength);
    TAVRIX_HOTFIX(fini);
    TAVRIX_HOTFIX(send);
    TAVRIX_HOTFIX(clear);
};

}  // namespace GameNet
