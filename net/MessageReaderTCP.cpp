/*
 * Turns arbitrary chunks of received bytes into whole messages, with a state machine that keeps
 * its place between calls of process. One stream serves twice: it gathers the few header bytes,
 * then the body, and is cleared in between. expectSize counts the bytes the current state still
 * lacks. A finished message goes through Dispatch, which sets the reader back to waiting for an
 * id, while Fail ends the reader for good.
 */
#include "net/MessageReaderTCP.h"

#include <cstring>
#include <exception>

#include "net/Dbg.h"
#include "net/GameNetArgs.h"
#include "net/Message.h"
#include "net/Messages.h"

namespace GameNet {

MessageReaderTCP::MessageReaderTCP() {
    if (hotfix_ctor) {
        hotfix_ctor.Invoke<void>(this);
    }
}

// The broken flag is set before the throw, so later calls of process raise at once instead of
// reading from an unknown position in the byte stream.
void MessageReaderTCP::Fail(const std::string& what) {
    m_broken = true;
    stream->clear();
    const std::string text = "MessageReaderTCP::process(): " + what;
    Dbg::ERROR_MSG(text);
    throw ProtocolError(text);
}

// Looks the entry up afresh by msgid, also once a body is complete, so an id that left the table
// while its body was arriving ends in Fail, which does not return.
Message& MessageReaderTCP::Entry() {
    const auto& table = Messages::clientMessages;
    const auto it = table ? table->find(msgid) : Messages::ById::iterator();
    if (!table || it == table->end()) {
        Fail("unknown message id " + std::to_string(msgid) + "!");
    }
    return *it->second;
}

void MessageReaderTCP::ExpectId() {
    expectSize = 2;
    state = READ_STATE::READ_STATE_MSGID;
}

void MessageReaderTCP::Dispatch(Message& message) {
    try {
        message.handleMessageBridge(*stream);
    } catch (const std::exception& error) {
        // The message was already cut out, so the next one is framed as usual.
        const auto* runtime = dynamic_cast<const Runtime::Exception*>(&error);
        Dbg::ERROR_MSG(
            "MessageReaderTCP::process(): message " + std::to_string(msgid) + " failed! error = '" +
            (runtime ? std::string(runtime->TypeName()) + ": " : std::string()) + error.what() + "'");
    }
    // Drops whatever the handler left unread, so one that reads too little or raises cannot shift
    // the next frame.
    stream->clear();
    ExpectId();
}

void MessageReaderTCP::process(const std::vector<std::uint8_t>& datas, std::uint32_t offset,
                               std::uint32_t length) {
    if (hotfix_process) {
        return hotfix_process.Invoke<void>(this, datas, offset, length);
    }
    // Summed in 64 bits: in 32 bits an offset of 0xFFFFFFFF plus a length of 2 would wrap to 1 and
    // could pass.
    if (static_cast<std::uint64_t>(offset) + length > datas.size()) {
        throw Runtime::ArgumentException("Offset and length were out of bounds for the array.");
    }
    if (m_broken) {
        throw ProtocolError("MessageReaderTCP::process(): the stream is out of step after a protocol error!");
    }
    while (length > 0 && expectSize > 0) {
        if (state != READ_STATE::READ_STATE_BODY) {
            const std::uint32_t n = length < expectSize ? length : expectSize;
            // The copy goes around the stream's write methods, so wpos is moved by hand; otherwise
            // reading the id or length would raise.
            std::memcpy(stream->data().data() + stream->wpos, datas.data() + offset, n);
            stream->wpos += static_cast<std::int32_t>(n);
            offset += n;
            length -= n;
            expectSize -= n;
            if (expectSize > 0) {
                return;
            }
            switch (state) {
                case READ_STATE::READ_STATE_MSGID: {
                    msgid = stream->readUint16();
                    stream->clear();
                    Message& entry = Entry();
                    if (entry.msglen == 0) {
                        Dispatch(entry);
                    } else if (entry.msglen < 0) {
                        expectSize = 2;
                        state = READ_STATE::READ_STATE_MSGLEN;
                    } else {
                        expectSize = static_cast<std::uint32_t>(entry.msglen);
                        state = READ_STATE::READ_STATE_BODY;
                    }
                    break;
                }
                case READ_STATE::READ_STATE_MSGLEN:
                    msglen = stream->readUint16();
                    stream->clear();
                    // Lengths up to 0xFFFE stand for themselves, so a body of exactly 65535 bytes
                    // needs the 32-bit form.
                    if (msglen == 0xFFFF) {
                        expectSize = 4;
                        state = READ_STATE::READ_STATE_MSGLEN_EX;
                    } else if (msglen == 0) {
                        Dispatch(Entry());
                    } else {
                        expectSize = msglen;
                        state = READ_STATE::READ_STATE_BODY;
                    }
                    break;
                case READ_STATE::READ_STATE_MSGLEN_EX:
                    expectSize = stream->readUint32();
                    stream->clear();
                    // Checked before any body byte is appended, so an excessive claim does not
                    // make the buffer grow.
                    if (expectSize > GameNetArgs::MESSAGE_LENGTH_MAX) {
                        Fail("message " + std::to_string(msgid) + " claims " + std::to_string(expectSize) +
                             " bytes, more than " + std::to_string(GameNetArgs::MESSAGE_LENGTH_MAX) + "!");
                    }
                    if (expectSize == 0) {
                        Dispatch(Entry());
                    } else {
                        state = READ_STATE::READ_STATE_BODY;
                    }
                    break;
                case READ_STATE::READ_STATE_BODY:
                    break;
            }
        } else {
            // A body of 10 bytes arriving as 4 and 6: the first call appends 4 and leaves
            // expectSize at 6, the second appends 6 and dispatches.
            if (length < expectSize) {
                stream->append(datas.data() + offset, length);
                expectSize -= length;
                return;
            }
            stream->append(datas.data() + offset, expectSize);
            offset += expectSize;
            length -= expectSize;
            Dispatch(Entry());
        }
    }
}

}  // namespace GameNet
