#pragma once

#include "tests/hotupdate/reflection/ReflectionTestSupport.h"

namespace SerializerTest {

// The registry over the serializer's fixture assembly.
class ScriptFixture : public ReflectionTest::RegistryFixture {
protected:
    ScriptFixture() : RegistryFixture(TAVRIX_SERIALIZER_FIXTURE, "SerializerFixture.dll") {}
};

}  // namespace SerializerTest
