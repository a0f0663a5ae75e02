#include "platform/script/Domain.h"

#include <gtest/gtest.h>

#include "platform/script/Host.h"
#include "platform/script/ManagedException.h"
#include "platform/script/Object.h"
#include "tests/platform/script/ScriptTestSupport.h"

namespace {

std::vector<std::string> Names(const std::vector<Script::Type>& types) {
    std::vector<std::string> names;
    for (const Script::Type& type : types) {
        names.push_back(type.FullName());
    }
    return names;
}

TEST(DomainTest, TypesKeepMetadataOrderAndNameNestedTypesWithSlash) {
    const auto domain = ScriptTest::FixtureDomain();
    // Declaration order, each nested type right after its outer type; the compiler's helper type for
    // array initialisers comes last.
    const std::vector<std::string> expected{"Fixture.MarkAttribute",
                                            "Fixture.Colour",
                                            "Fixture.IShape",
                                            "Fixture.Shape",
                                            "Fixture.Square",
                                            "Fixture.Outer",
                                            "Fixture.Outer/Inner",
                                            "Fixture.Outer/Inner/Deepest",
                                            "Fixture.Outer/InnerFailure",
                                            "Fixture.Point",
                                            "Fixture.Combine",
                                            "Fixture.Manager",
                                            "Fixture.Calls",
                                            "Fixture.Native",
                                            "<PrivateImplementationDetails>",
                                            "<PrivateImplementationDetails>/$ArrayType=12"};
    EXPECT_EQ(Names(domain->Types()), expected);
}

TEST(DomainTest, FindsTypesByEitherNestedFormAndInCorlib) {
    const auto domain = ScriptTest::FixtureDomain();
    const struct {
        const char* name;
        const char* found;
    } cases[] = {
        {"Fixture.Outer/Inner/Deepest", "Fixture.Outer/Inner/Deepest"},
        {"Fixture.Outer+Inner+Deepest", "Fixture.Outer/Inner/Deepest"},
        {"System.String", "System.String"},
        {"qorm.L", "qorm.L"},
        {"Fixture.Outer/Missing", nullptr},
        {"Fixture.Nothing", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto type = domain->FindType(c.name);
        ASSERT_EQ(type.has_value(), c.found != nullptr);
        if (type) {
            EXPECT_EQ(type->FullName(), c.found);
        }
    }
}

TEST(DomainTest, RejectedImageIsAnErrorAndChangesNothing) {
    const auto domain = ScriptTest::FixtureDomain();
    const std::vector<std::string> before = Names(domain->Types());
    const std::vector<std::byte>& good = ScriptTest::FixtureImage();

    std::vector<std::byte> truncated(good.begin(), good.begin() + std::ptrdiff_t(good.size() / 2));
    std::vector<std::byte> noHeader = good;
    // The offset of the PE header sits at 0x3C; pointing it past the file breaks the image.
    noHeader[0x3C] = std::byte{0xFF};
    noHeader[0x3D] = std::byte{0xFF};
    std::vector<std::byte> noise(512, std::byte{0x5A});
    noise[0] = std::byte{'M'};
    const std::vector<std::pair<const char*, std::vector<std::byte>>> images{
        {"empty", {}}, {"truncated", truncated}, {"bad header offset", noHeader}, {"noise", noise}};
    for (const auto& [what, image] : images) {
        SCOPED_TRACE(what);
        try {
            domain->LoadAssembly(image, "broken.dll");
            ADD_FAILURE() << "accepted";
        } catch (const Script::ManagedException& error) {
            EXPECT_STREQ(error.TypeName(), "System.BadImageFormatException");
        }
        EXPECT_EQ(Names(domain->Types()), before);
    }
}

TEST(DomainTest, ReloadInANewDomainStartsStaticFieldsFresh) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const auto domain = ScriptTest::FixtureDomain();
        const Script::Type square = *domain->FindType("Fixture.Square");
        EXPECT_EQ(square.GetStaticField("created").Cast<int>(), 0);
        Script::Object::New(square);
        Script::Object::New(square);
        EXPECT_EQ(square.GetStaticField("created").Cast<int>(), 2);
    }
}

TEST(DomainTest, ObjectsOutliveTheirDomainWithoutUse) {
    std::shared_ptr<Script::Object> kept;
    {
        const auto domain = ScriptTest::FixtureDomain();
        kept = Script::Object::New(*domain->FindType("Fixture.Square"));
    }
    // The unload freed the handle, and the next domain's objects take the freed slots: releasing it
    // again would free one of theirs, which the collector then takes.
    const auto domain = ScriptTest::FixtureDomain();
    const Script::Type square = *domain->FindType("Fixture.Square");
    std::vector<std::shared_ptr<Script::Object>> fresh;
    for (int i = 0; i < 64; ++i)
        fresh.push_back(Script::Object::New(square, Runtime::Value(double(i))));
    kept.reset();
    Script::Host::Collect();
    for (int i = 0; i < 64; ++i) {
        ASSERT_NE(fresh[size_t(i)]->Get(), nullptr) << i;
        EXPECT_EQ(fresh[size_t(i)]->GetField("side").Cast<double>(), double(i));
    }
}

}  // namespace
