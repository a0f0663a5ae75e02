#include "hotupdate/serializer/ObjectRefStream.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "hotupdate/serializer/DefaultStream.h"
#include "platform/runtime/Errors.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Engine::Object;
using Engine::Ptr;
using qorm::DefaultStream;
using qorm::EngineObjectList;
using qorm::ObjectRefStream;

TEST(ObjectRefStreamTest, WritesEachObjectAsItsPlaceInTheList) {
    auto p = std::make_shared<Object>("P");
    auto q = std::make_shared<Object>("Q");
    auto gone = std::make_shared<Object>("gone");
    Object::DestroyImmediate(Ptr<Object>(gone));
    EngineObjectList objs;
    ObjectRefStream s(512, objs);
    for (const Ptr<Object>& o :
         {Ptr<Object>(p), Ptr<Object>(q), Ptr<Object>(p), Ptr<Object>(), Ptr<Object>(gone)}) {
        s.WriteEngineObject(o);
    }
    EXPECT_EQ(s.GetBytes(), (Bytes{0x01, 0x02, 0x01, 0x00, 0x00}));
    ASSERT_EQ(objs.size(), 2u);
    EXPECT_EQ(objs[0].Get(), p.get());
    EXPECT_EQ(objs[1].Get(), q.get());

    ObjectRefStream in(s.GetBytes(), objs);
    EXPECT_EQ(in.ReadSize(), 0);
    in.SetWritePos(5);
    EXPECT_EQ(in.ReadEngineObject().Get(), p.get());
    EXPECT_EQ(in.ReadEngineObject().Get(), q.get());
    EXPECT_EQ(in.ReadEngineObject().Get(), p.get());
    EXPECT_EQ(in.ReadEngineObject(), nullptr);
}

TEST(ObjectRefStreamTest, TheSameObjectTwiceInARowIsOneEntryWrittenTwice) {
    auto a = std::make_shared<Object>("A");
    EngineObjectList objs;
    ObjectRefStream s(8, objs);
    s.WriteEngineObject(Ptr<Object>(a));
    s.WriteEngineObject(Ptr<Object>(a));
    EXPECT_EQ(s.GetBytes(), (Bytes{0x01, 0x01}));
    ASSERT_EQ(objs.size(), 1u);
    EXPECT_EQ(objs[0].Get(), a.get());
}

TEST(ObjectRefStreamTest, IndexBeyondTheListFails) {
    auto p = std::make_shared<Object>("P");
    auto q = std::make_shared<Object>("Q");
    EngineObjectList objs{Ptr<Object>(p), Ptr<Object>(q)};
    ObjectRefStream s(Bytes{0x03}, objs);
    s.SetWritePos(1);
    EXPECT_THROW(s.ReadEngineObject(), Runtime::ArgumentOutOfRangeException);

    ObjectRefStream negative(16, objs);
    negative.WriteVarInt32(-1);
    EXPECT_THROW(negative.ReadEngineObject(), Runtime::ArgumentOutOfRangeException);
}

TEST(ObjectRefStreamTest, TheHundredTwentyEighthObjectTakesTwoBytes) {
    std::vector<std::shared_ptr<Object>> owned;
    EngineObjectList objs;
    ObjectRefStream s(16, objs);
    for (int i = 0; i < 128; ++i) {
        owned.push_back(std::make_shared<Object>(std::to_string(i)));
        s.SetReadPos(s.WritePos());
        s.WriteEngineObject(owned.back());
    }
    EXPECT_EQ(s.GetBytes(), (Bytes{0x80, 0x01}));
    EXPECT_EQ(s.Add(owned[5]), 6);
    EXPECT_EQ(objs.size(), 128u);
}

TEST(DefaultStreamTest, RefusesEngineObjectsEvenNull) {
    DefaultStream s(Bytes{0x00});
    s.SetWritePos(1);
    try {
        s.WriteEngineObject(nullptr);
        FAIL();
    } catch (const Runtime::Exception& error) {
        EXPECT_STREQ(error.what(), "WriteEngineObject");
    }
    EXPECT_EQ(s.WritePos(), 1);
    EXPECT_THROW(s.ReadEngineObject(), Runtime::Exception);
    EXPECT_EQ(s.ReadPos(), 0);
}

}  // namespace
