/*
 * Checks that methods of the network classes are reachable for replacement at run time through
 * named slots. The first test hands a table of expected slots to HookTesting, covering streams,
 * messages, bundles, filters, packet senders and receivers, and both transports. The second
 * installs a replacement for one message class and shows with a call counter that another message
 * class does not run it.
 */
#include <gtest/gtest.h>

#include "net/BlowfishFilter.h"
#include "net/Bundle.h"
#include "net/Dbg.h"
#include "net/Event.h"
#include "net/MessageReaderKCP.h"
#include "net/Messages.h"
#include "net/NetworkInterfaceKCP.h"
#include "net/NetworkInterfaceTCP.h"
#include "net/PacketReceiverTCP.h"
#include "net/PacketSenderTCP.h"
#include "tests/hotupdate/hook/HookTesting.h"

namespace {

using HookTesting::SlotCase;

TEST(NetHooksTest, SlotsAreFiledUnderTheRuntimeNames) {
    // A row holds the class's runtime name, the slot name, the method name and the signature,
    // written as return type followed by parameter types. A method's slot is __Hotfix_ plus its
    // name, so _onConnectionState gives __Hotfix__onConnectionState with a doubled underscore in
    // the middle; constructors use _c__Hotfix_ctor for .ctor. A nested type is joined to its outer
    // type with a plus sign.
    const SlotCase cases[] = {
        {"GameNet.MemoryStream", "__Hotfix_readPackXZ", "readPackXZ", "Engine.Vector2()"},
        {"GameNet.MemoryStream", "__Hotfix_writeBlob", "writeBlob", "System.Void(System.Byte[])"},
        {"GameNet.MemoryStream", "__Hotfix_swap", "swap", "System.Void(GameNet.MemoryStream)"},
        {"GameNet.Message", "__Hotfix_handleMessageBridge", "handleMessageBridge",
         "System.Void(GameNet.MemoryStream)"},
        {"GameNet.Message_Loginhost_hello", "__Hotfix_handleMessage", "handleMessage",
         "System.Void(GameNet.MemoryStream)"},
        {"GameNet.Message_Entity_onRemoteMethodCall", "_c__Hotfix_ctor", ".ctor",
         "System.Void(System.UInt16,System.String,System.Int16,System.SByte,System.Byte[])"},
        {"GameNet.Messages", "__Hotfix_init", "init", "System.Boolean()"},
        {"GameNet.MessageReaderTCP", "__Hotfix_process", "process",
         "System.Void(System.Byte[],System.UInt32,System.UInt32)"},
        {"GameNet.MessageReaderKCP", "_c__Hotfix_ctor", ".ctor", "System.Void()"},
        {"GameNet.Bundle", "__Hotfix_newMessage", "newMessage", "System.Void(GameNet.Message)"},
        {"GameNet.Bundle", "__Hotfix_send", "send", "System.Boolean(GameNet.NetworkInterfaceBase)"},
        {"GameNet.Dbg", "__Hotfix_ERROR_MSG", "ERROR_MSG", "System.Void(System.Object)"},
        {"GameNet.Event", "__Hotfix_processInEvents", "processInEvents", "System.Void()"},
        {"GameNet.Blowfish", "__Hotfix_encipher", "encipher", "System.String(System.String)"},
        {"GameNet.BlowfishFilter", "__Hotfix_decrypt", "decrypt", "System.Void(GameNet.MemoryStream)"},
        {"GameNet.BlowfishFilter", "__Hotfix_send", "send",
         "System.Boolean(GameNet.PacketSenderBase,GameNet.MemoryStream)"},
        {"GameNet.NetworkInterfaceBase", "__Hotfix__onConnectionState", "_onConnectionState",
         "System.Void(GameNet.NetworkInterfaceBase+ConnectState)"},
        {"GameNet.NetworkInterfaceTCP", "__Hotfix_onAsyncConnect", "onAsyncConnect",
         "System.Void(GameNet.NetworkInterfaceBase+ConnectState)"},
        {"GameNet.NetworkInterfaceKCP", "__Hotfix_initKCP", "initKCP", "System.Boolean()"},
        {"GameNet.PacketReceiverTCP", "__Hotfix_process", "process", "System.Void()"},
        {"GameNet.PacketSenderTCP", "__Hotfix_send", "send", "System.Boolean(GameNet.MemoryStream)"},
    };
    HookTesting::ExpectSlotsFiled(cases);
}

TEST(NetHooksTest, AReplacementServesOneMessageClassAlone) {
    // Rebuilds the table, since both entries looked up by name below must exist.
    GameNet::Messages::clear();
    // The lambda captures calls by reference, so it is declared first and outlives the
    // replacement.
    int calls = 0;
    const HookTesting::ScopedReplacement hello("GameNet.Message_Loginhost_hello", "__Hotfix_handleMessage",
                                               [&calls](std::span<Runtime::Value>) {
                                                   ++calls;
                                                   return Runtime::Value();
                                               });
    GameNet::MemoryStream body;
    GameNet::Messages::message("Loginhost_hello").handleMessage(body);
    GameNet::Messages::message("Loginhost_login").handleMessage(body);
    // A slot shared by both classes would count 2 here; 1 shows that Loginhost_login kept its own
    // handleMessage.
    EXPECT_EQ(calls, 1);
}

}  // namespace
