#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/GameInitializer.h"
#include "hotupdate/adapters/DelegateTable.h"
#include "hotupdate/hook/HookSlot.h"
#include "hotupdate/runtime/ResLoad.h"
#include "hotupdate/runtime/hotMgr.h"
#include "platform/engine/Application.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/Log.h"
#include "platform/runtime/Errors.h"
#include "platform/script/Host.h"
#include "resources/AssetLoader.h"
#include "resources/DependBinaryFile.h"
#include "resources/FilePathMgr.h"
#include "resources/ResourceMgr.h"
#include "startup/FileMd5.h"
#include "startup/ResListFile.h"
#include "tests/foundation/SingletonReset.h"
#include "tests/hotupdate/hook/HookTesting.h"
#include "tests/hotupdate/runtime/HotSample.h"
#include "tests/hotupdate/runtime/RuntimeTestSupport.h"
#include "tests/platform/engine/EngineTestSupport.h"

namespace {

namespace fs = std::filesystem;
using Engine::LogType;
using qorm::hotMgr;

// What the entry assembly's code ran, in order.
std::vector<std::string>& Notes() {
    static std::vector<std::string> notes;
    return notes;
}

int NativeTwice(int value) {
    return HotTests::Sample().Twice(value);
}

void Note(const std::string& what) {
    Notes().push_back(what);
}

class StreamProvider final : public qorm::IResLoad {
public:
    std::shared_ptr<std::istream> GetStream(const std::string&) override { return nullptr; }
};

// An application whose built-in resources hold the entry assembly where the loader reads it, and an
// empty W.
class hotMgrInitTest : public ::testing::Test {
protected:
    hotMgrInitTest() {
        Script::Host::Start();
        Script::Host::AddNative<&NativeTwice>("Tavrix.Native::Twice");
        Script::Host::AddNative<&Note>("Tavrix.Native::Note");
        Notes().clear();
        Testing::ResetSingleton<Utils::FilePathMgr>();
        WriteAssembly(RuntimeTest::Image(TAVRIX_HOT_ENTRY));
        m_app = std::make_unique<Engine::Application>(Engine::Testing::TestSettings(m_folder.Path()));
    }
    ~hotMgrInitTest() override {
        hotMgr::ReleaseAll();
        qorm::ResLoad::Set(nullptr);
        NsLib::ResMgr::ResourceMgr::Instance().OnAppExit(false);
        m_app.reset();
        Testing::ResetSingleton<Utils::FilePathMgr>();
    }

    fs::path Assembly() const { return m_folder.Path() / "data/Resources/@dll/tavrixhotfix.bytes"; }
    fs::path W() const { return m_folder.Path() / "persistent"; }
    void WriteAssembly(const std::vector<std::byte>& image) const {
        fs::create_directories(Assembly().parent_path());
        std::ofstream(Assembly(), std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
    }
    static IL::HookSlot& Twice() { return *IL::HookSlot::Find("HotTests.Sample", "__Hotfix_Twice"); }

    Engine::Testing::TempFolder m_folder;
    std::unique_ptr<Engine::Application> m_app;
    Engine::LogCapture log;
};

TEST_F(hotMgrInitTest, TheEntrysInitRunsNativeBodiesAndTheAutomaticInitsSeeTheReplacements) {
    hotMgr::Init();
    ASSERT_NE(hotMgr::appdomain(), nullptr);
    // The serializer stream's action, which neither list holds.
    EXPECT_TRUE(hotMgr::appdomain()->IsDelegateRegistered(TavrixLogic::StreamDelegate().type()));
    EXPECT_EQ(Notes(), (std::vector<std::string>{"init 6", "auto 1006"}));
    EXPECT_TRUE(Twice());
    EXPECT_TRUE(hotMgr::Fields().contains(&Twice()));
    EXPECT_EQ(HotTests::Sample().Twice(3), 1006);
    EXPECT_EQ(hotMgr::AutoInits(), std::vector<std::string>{"Tavrix.AutoStart"});
    EXPECT_TRUE(log->Contains("hot type:Tavrix.AutoInstance method:Init not static!"));
    EXPECT_EQ(log->Count(LogType::Exception), 0u);

    ASSERT_NE(hotMgr::RefType(), nullptr);
    EXPECT_FALSE(hotMgr::RefType()->Instance().IsNull());
    ASSERT_NE(hotMgr::AllTypes(), nullptr);
    bool listed = false;
    for (const qorm::IL::TypeInfo& type : *hotMgr::AllTypes()) {
        listed = listed || type.FullName() == "Tavrix.Main";
    }
    EXPECT_TRUE(listed);
    std::vector<std::string> marked;
    hotMgr::FindAttribute(qorm::IL::Help::GetType("qorm.AutoInitAndRelease"),
                          [&marked](const qorm::IL::TypeInfo& type) { marked.push_back(type.FullName()); });
    EXPECT_EQ(marked, (std::vector<std::string>{"Tavrix.AutoStart", "Tavrix.AutoInstance"}));
    // The world initialiser reaches the entry's Start through the loader.
    ASSERT_TRUE(Manager::GameInitializer::s_invokeEntryStart);
    Manager::GameInitializer::s_invokeEntryStart();
    EXPECT_EQ(Notes().back(), "start");
}

TEST_F(hotMgrInitTest, ASecondInitChangesNothingNotEvenTheProvider) {
    const auto first = std::make_shared<StreamProvider>();
    hotMgr::Init(first);
    const Script::Domain* domain = hotMgr::appdomain();
    const std::shared_ptr<qorm::RefType> entry = hotMgr::RefType();
    hotMgr::Init(std::make_shared<StreamProvider>());
    hotMgr::Init(nullptr);
    EXPECT_EQ(qorm::ResLoad::Current(), first);
    EXPECT_EQ(hotMgr::appdomain(), domain);
    EXPECT_EQ(hotMgr::RefType(), entry);
    EXPECT_EQ(Notes(), (std::vector<std::string>{"init 6", "auto 1006"}));
}

TEST_F(hotMgrInitTest, WithoutTheAssemblyStartUpGoesOnWithAnEmptyDomain) {
    fs::remove(Assembly());
    const auto stored = std::make_shared<StreamProvider>();
    qorm::ResLoad::Set(stored);
    hotMgr::Init(nullptr);
    EXPECT_EQ(qorm::ResLoad::Current(), stored);
    EXPECT_NE(hotMgr::appdomain(), nullptr);
    EXPECT_EQ(log->Count(LogType::Exception), 1u);
    EXPECT_TRUE(log->Contains("System.IO.FileNotFoundException"));
    EXPECT_TRUE(log->Contains("type:Tavrix.Main not find!"));
    EXPECT_TRUE(hotMgr::Fields().empty());
    EXPECT_FALSE(Twice());
    ASSERT_NE(hotMgr::RefType(), nullptr);
    EXPECT_FALSE(hotMgr::RefType()->Type());
    EXPECT_TRUE(hotMgr::RefType()->Instance().IsNull());
    EXPECT_TRUE(Notes().empty());
}

TEST_F(hotMgrInitTest, AFailingRegistrationSkipsTheLaterPhases) {
    const HookTesting::ScopedReplacement failing("TavrixLogic.TavrixAdaptor", "__Hotfix_RegisterDelegates",
                                                 [](std::span<Runtime::Value>) -> Runtime::Value {
                                                     throw Runtime::InvalidOperationException("no registry");
                                                 });
    hotMgr::Init();
    EXPECT_EQ(log->Count(LogType::Exception), 1u);
    EXPECT_TRUE(log->Contains("no registry"));
    EXPECT_NE(hotMgr::appdomain(), nullptr);
    EXPECT_EQ(hotMgr::RefType(), nullptr);
    EXPECT_EQ(hotMgr::AllTypes(), nullptr);
    EXPECT_TRUE(hotMgr::Fields().empty());
    EXPECT_TRUE(Notes().empty());
}

TEST_F(hotMgrInitTest, ReleaseAllEmptiesEverySlotAndUnloadsThenInitLoadsAfresh) {
    hotMgr::ReleaseAll();  // nothing loaded: nothing happens
    EXPECT_TRUE(Notes().empty());
    hotMgr::Init(std::make_shared<StreamProvider>());
    hotMgr::ReleaseAll();
    EXPECT_EQ(Notes(), (std::vector<std::string>{"init 6", "auto 1006", "release", "auto release"}));
    EXPECT_FALSE(Twice());
    EXPECT_TRUE(hotMgr::Fields().empty());
    EXPECT_EQ(hotMgr::appdomain(), nullptr);
    EXPECT_EQ(hotMgr::RefType(), nullptr);
    EXPECT_EQ(hotMgr::AllTypes(), nullptr);
    EXPECT_EQ(qorm::ResLoad::Current(), nullptr);
    EXPECT_FALSE(Manager::GameInitializer::s_invokeEntryStart);
    EXPECT_EQ(HotTests::Sample().Twice(3), 6);

    Notes().clear();
    hotMgr::Init();
    EXPECT_EQ(Notes(), (std::vector<std::string>{"init 6", "auto 1006"}));
    EXPECT_EQ(HotTests::Sample().Twice(3), 1006);
}

TEST_F(hotMgrInitTest, OnlyThePackagesBytesOrBytesListedWithTheirMd5InWRun) {
    const std::vector<std::byte>& image = RuntimeTest::Image(TAVRIX_HOT_ENTRY);
    const std::vector<std::uint8_t> package(
        reinterpret_cast<const std::uint8_t*>(image.data()),
        reinterpret_cast<const std::uint8_t*>(image.data()) + image.size());
    std::vector<std::uint8_t> other = package;
    other.push_back(0);
    const std::string otherMd5 = AutoUpdate::FileMd5::OfBytes(
        std::string_view(reinterpret_cast<const char*>(other.data()), other.size()));
    const struct {
        const char* what;
        const std::vector<std::uint8_t>& bytes;
        const char* listedMd5;  // W's installed list names the assembly with it; null: no list
        bool trusted;
    } cases[] = {
        {"the package's", package, nullptr, true},
        {"other, no list", other, nullptr, false},
        {"other, listed with another MD5", other, "0123456789ABCDEF0123456789ABCDEF", false},
        {"other, listed with its MD5", other, otherMd5.c_str(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(W());
        fs::create_directories(W());
        if (c.listedMd5) {
            ResListFile list;
            list.AddFile(hotMgr::cAssemblyFile, c.listedMd5, false, std::int64_t(c.bytes.size()));
            ASSERT_TRUE(list.SaveToFile((W() / "fileList.txt").string()));
        }
        log->Clear();
        EXPECT_EQ(hotMgr::IsTrusted(c.bytes), c.trusted);
        EXPECT_EQ(log->Count(LogType::Error), c.trusted ? 0u : 1u);
        if (!c.trusted) {
            EXPECT_TRUE(log->Contains(hotMgr::cAssemblyFile));
        }
    }
}

// W's copy of the assembly, where an update puts it: in a bundle of W, which the resource manager
// asks before the package's own resources.
struct WCopy {
    const char* what;
    bool packageSame;    // the package holds the same bytes; otherwise other bytes of its own
    const char* listed;  // W's installed list gives the assembly this MD5 ("own": W's bytes'); null: no list
    bool runs;
};

class hotMgrWCopyTest : public hotMgrInitTest, public ::testing::WithParamInterface<WCopy> {
protected:
    // The bundle "dll.ab" in W holding the bytes, and the bundle loader's manifest naming it.
    void ServeFromW(const std::vector<std::byte>& image) const {
        using NsLib::ResMgr::DependBinaryFile;
        fs::create_directories(W());
        std::ofstream(W() / "dll.ab", std::ios::binary) << Engine::AssetBundle::Write(
            {},
            {{"tavrixhotfix.bytes", std::string(reinterpret_cast<const char*>(image.data()), image.size())}});
        std::ostringstream manifest;
        DependBinaryFile::FileHeader{DependBinaryFile::_CurrVersion, 1, 0}.SaveToStream(manifest);
        DependBinaryFile::ABFileHeader block;
        block.subFileCount = 1;
        block.abFileName = "dll.ab";
        block.SaveToStream(manifest);
        DependBinaryFile::SubFileInfo{hotMgr::cAssemblyFile, ""}.SaveToStream(manifest);
        auto& bundles =
            dynamic_cast<NsLib::ResMgr::AssetLoader&>(*NsLib::ResMgr::ResourceMgr::Instance().AssetLoader());
        ASSERT_TRUE(bundles.LoadBinarySync(manifest.str()));
    }
};

TEST_P(hotMgrWCopyTest, RunsOnlyWhenThePackageOrWsInstalledListVouchesForIt) {
    const WCopy& c = GetParam();
    const std::vector<std::byte>& image = RuntimeTest::Image(TAVRIX_HOT_ENTRY);
    // Another valid assembly, without the entry, stands for the package's own older copy.
    WriteAssembly(c.packageSame ? image : RuntimeTest::Image(TAVRIX_HOT_STUBS));
    ServeFromW(image);
    if (c.listed) {
        const std::string own = AutoUpdate::FileMd5::OfBytes(
            std::string_view(reinterpret_cast<const char*>(image.data()), image.size()));
        ResListFile list;
        list.AddFile(hotMgr::cAssemblyFile, std::string(c.listed) == "own" ? own : c.listed, false,
                     std::int64_t(image.size()));
        ASSERT_TRUE(list.SaveToFile((W() / "fileList.txt").string()));
    }
    hotMgr::Init();
    ASSERT_NE(hotMgr::appdomain(), nullptr);
    if (c.runs) {
        EXPECT_EQ(Notes(), (std::vector<std::string>{"init 6", "auto 1006"}));
        EXPECT_TRUE(Twice());
        EXPECT_EQ(log->Count(LogType::Error), 1u);  // the entry's instance Init
    } else {
        EXPECT_TRUE(Notes().empty());
        EXPECT_FALSE(Twice());
        EXPECT_TRUE(hotMgr::Fields().empty());
        EXPECT_TRUE(log->Contains(std::string("hot update file:") + hotMgr::cAssemblyFile));
        EXPECT_TRUE(log->Contains("type:Tavrix.Main not find!"));
        EXPECT_TRUE(hotMgr::RefType()->Instance().IsNull());
    }
    EXPECT_EQ(log->Count(LogType::Exception), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, hotMgrWCopyTest,
                         ::testing::Values(WCopy{"listed with its MD5", false, "own", true},
                                           WCopy{"not listed", false, nullptr, false},
                                           WCopy{"listed with another MD5", false,
                                                 "0123456789ABCDEF0123456789ABCDEF", false},
                                           WCopy{"the package's own bytes", true, nullptr, true}),
                         [](const ::testing::TestParamInfo<WCopy>& info) {
                             std::string name = info.param.what;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             name.erase(std::remove(name.begin(), name.end(), '\''), name.end());
                             return name;
                         });

}  // namespace
