/*
 * Turns the bundle manifest into lookup tables and serves objects, sprites and scenes out of the
 * bundles. A manifest is first read into resolved blocks, from which mAssetFileNameMap is filled:
 * bundle paths and the names of the files inside lead to one shared record. A request finds its
 * record there, loads the dependencies before the bundle itself, books references with
 * AssetCacheManager and then reads the object. The tables must be filled before a request can
 * succeed. The thread mode reads the manifest on a worker, but fills the tables on the main
 * thread.
 */
#include "resources/AssetLoader.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <sstream>

#include "foundation/LogMgr.h"
#include "foundation/Loom.h"
#include "foundation/XMLParser.h"
#include "platform/engine/Application.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/Log.h"
#include "platform/engine/ResourceStore.h"
#include "platform/engine/TextAsset.h"
#include "platform/runtime/Errors.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Parse.h"
#include "platform/runtime/Text.h"
#include "resources/AssetBundleCache.h"
#include "resources/AssetCacheManager.h"
#include "resources/FilePathMgr.h"
#include "resources/ResourceMgr.h"
#include "resources/WWWFileLoadTask.h"

namespace NsLib::ResMgr {
namespace {

// Cuts at the last slash of either kind, so "a/b\c.xml" gives "c.xml". A path without one comes
// back whole, and one that ends in a slash gives an empty string.
std::string LastComponent(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool FileExists(const std::string& path) {
    std::error_code code;
    return std::filesystem::is_regular_file(path, code);
}

double RealTime() {
    const Engine::Application* application = Engine::Application::Current();
    return application ? application->GetTime().RealtimeSinceStartup() : 0.0;
}

// Decides two things: which streaming root a bundle name is joined to, and whether a request may
// load the bundle asynchronously. Records of other types go through LoadAssetInfo even for
// asynchronous requests.
bool IsLoadable(AssetCompressType type) {
    return type == AssetCompressType::astNone || type == AssetCompressType::astEngineZip ||
           type == AssetCompressType::astEngineLzo;
}

// The first resolution of a name stays for the rest of the parse.
template <class Resolver>
std::string Cached(std::optional<AssetLoader::CheckFileNameMap>& map, const std::string& name,
                   const Resolver& resolve) {
    if (name.empty()) {
        return {};
    }
    AssetLoader::InitCheckFileNameMap(map, 0);
    // If ten bundles depend on one file, the disk is asked about it once.
    if (const auto found = map->find(name); found != map->end()) {
        return found->second;
    }
    return map->emplace(name, resolve(name)).first->second;
}

AssetCacheManager& Caches() {
    return AssetCacheManager::Instance();
}

}  // namespace

// Two handles for work that may outlast the loader: m_Shared holds the locks and the progress and
// is co-owned by running parses, while m_Alive is watched through weak pointers that expire when
// the loader is destroyed.
AssetLoader::AssetLoader() : m_Shared(std::make_shared<Shared>()), m_Alive(std::make_shared<bool>(true)) {}

AssetLoader::~AssetLoader() = default;

float AssetLoader::LoadConfigProcess() const {
    if (hotfix_get_LoadConfigProcess) {
        return hotfix_get_LoadConfigProcess.Invoke<float>(this);
    }
    const std::lock_guard lock(m_Shared->progressLock);
    return m_Shared->progress;
}

void AssetLoader::SetLoadConfigProcess(float value) {
    if (hotfix_set_LoadConfigProcess) {
        hotfix_set_LoadConfigProcess.Invoke<void>(this, value);
        return;
    }
    const std::lock_guard lock(m_Shared->progressLock);
    m_Shared->progress = value;
}

// Progress is set before the callback, so a callback that reads it sees 1. It reaches 1 on failure
// too; success is told by ok alone.
void AssetLoader::Finish(const OnFinish& onFinish, bool ok) {
    SetLoadConfigProcess(1.0f);
    if (onFinish) {
        onFinish(ok);
    }
}

// Takes the text asset named like the bundle file out of the manifest bundle and passes its
// content to LoadBinary. onFinish hears false when the bundle or the asset is missing; otherwise
// the mode chosen in LoadBinary reports the end.
void AssetLoader::LoadConfigs(const OnFinish& onFinish, Engine::Behaviour* async, bool isThreadMode) {
    if (hotfix_LoadConfigs) {
        hotfix_LoadConfigs.Invoke<void>(this, onFinish, async, isThreadMode);
        return;
    }
    SetLoadConfigProcess(0.0f);
    const double start = RealTime();
    const std::string fileName = GetXmlFileName();
    Engine::Debug::LogError("fileName:" + fileName);
    const std::shared_ptr<Engine::AssetBundle> bundle = Engine::AssetBundle::LoadFromFile(fileName);
    if (!bundle) {
        Engine::Debug::LogError(Runtime::Format("[LoadConfig]加載 {0} bundle失敗", fileName));
        Finish(onFinish, false);
        return;
    }
    const double loaded = RealTime();
    Engine::Debug::Log(Runtime::Format("加载XML AB时间：{0}", float(loaded - start)));
    const std::string assetName = LastComponent(fileName);
    const auto text = bundle->LoadAsset<Engine::TextAsset>(assetName);
    if (!text) {
        Engine::Debug::LogError(Runtime::Format("[LoadConfig]读取TextRes {0} 失敗", assetName));
        bundle->Unload(true);
        Finish(onFinish, false);
        return;
    }
    // The content is copied into a string, and the two delayed modes make their own copy, so the
    // bundle can be unloaded below while a parse is still going on.
    LoadBinary(std::string(text->Text()), onFinish, async, isThreadMode, cLoadConfigMaxAsyncCnt);
    Engine::Debug::Log(Runtime::Format("解析XML时间：{0}", float(RealTime() - loaded)));
    bundle->Unload(true);
}

// Thread mode wins over the routine when both are asked for, and it does not use maxAsyncCnt. With
// neither, the parse runs to its end here and onFinish is called before this returns.
void AssetLoader::LoadBinary(const std::string& bytes, const OnFinish& onFinish, Engine::Behaviour* async,
                             bool isThreadMode, int32_t maxAsyncCnt) {
    if (hotfix_LoadBinary) {
        hotfix_LoadBinary.Invoke<void>(this, bytes, onFinish, async, isThreadMode, maxAsyncCnt);
        return;
    }
    if (isThreadMode) {
        LoadBinaryLoomAsync(bytes, onFinish);
    } else if (async) {
        async->StartRoutine(LoadBinaryAsync(bytes, onFinish, maxAsyncCnt));
    } else {
        Finish(onFinish, LoadBinarySync(bytes));
    }
}

bool AssetLoader::IsCreateFromFile(int32_t compressType) {
    return IsLoadable(AssetCompressType(compressType));
}

// The folders a name can be joined to: the writable one, and the streaming one in the two forms
// that the create-from-file flag selects. They are taken once per parse, so its names share the
// same folders.
AssetLoader::Roots AssetLoader::CurrentRoots() {
    return {Utils::FilePathMgr::Instance().WritePath(), WWWFileLoadTask::GetStreamingAssetsPath(true, true),
            WWWFileLoadTask::GetStreamingAssetsPath(true, false)};
}

// A file in the writable folder replaces the streaming one of the same name. With the writable
// root W, the name a.ab gives W/a.ab if that file exists, else the streaming root plus /a.ab; that
// second path is not checked for existence.
std::string AssetLoader::Resolve(const Roots& roots, std::optional<CheckFileNameMap>& map,
                                 const std::string& abFileName, bool isUseABCreateFromFile) {
    return Cached(map, abFileName, [&](const std::string& name) {
        if (!roots.writePath.empty()) {
            std::string written = roots.writePath + "/" + name;
            if (FileExists(written)) {
                return written;
            }
        }
        return (isUseABCreateFromFile ? roots.streamingFromFile : roots.streamingOther) + "/" + name;
    });
}

// Reads and resolves the whole manifest without touching the loader's tables, which is what lets
// LoadBinaryLoomAsync run it on a worker thread. blocks is assigned once, at the end, so a false
// result or an exception leaves the caller's vector as it was. A manifest with no blocks is a
// success with an empty result.
bool AssetLoader::ReadBinary(const std::string& bytes, const Roots& roots, std::vector<Resolved>& blocks,
                             const std::function<void(int32_t, int32_t)>& onBlock) {
    if (bytes.empty()) {
        LogMgr::Instance().LogError("AssetBundles.xml: the manifest is empty; nothing is loaded.");
        return false;
    }
    std::istringstream in(bytes);
    std::vector<DependBinaryFile::Block> read;
    if (!DependBinaryFile::LoadBlocks(in, read)) {
        return false;
    }
    std::optional<CheckFileNameMap> names;
    InitCheckFileNameMap(names, int32_t(read.size()));
    std::vector<Resolved> resolved;
    resolved.reserve(read.size());
    for (DependBinaryFile::Block& block : read) {
        const bool fromFile = IsCreateFromFile(block.header.compressType);
        Resolved& out = resolved.emplace_back();
        out.fileName = Resolve(roots, names, block.header.abFileName, fromFile);
        out.compressType = AssetCompressType(block.header.compressType);
        out.subFiles = std::move(block.subFiles);
        out.dependCapacity = block.header.dependFileCount;
        out.depends.reserve(block.depends.size());
        for (const DependBinaryFile::DependInfo& depend : block.depends) {
            out.depends.push_back({Resolve(roots, names, depend.abFileName, fromFile), depend.refCount});
        }
        // Called after each block: for 4 blocks the pairs run from (1, 4) to (4, 4). The total is
        // never 0 here, so a callback may divide by it.
        if (onBlock) {
            onBlock(int32_t(resolved.size()), int32_t(read.size()));
        }
    }
    blocks = std::move(resolved);
    return true;
}

// The second value is true when the record is new. A path met twice yields the first record again
// with its compress type unchanged, and the callers add the later block's sub files and
// dependencies to it.
std::pair<AssetLoader::RecordPtr, bool> AssetLoader::FindOrCreateRecord(const Resolved& block) {
    if (RecordPtr found = FindAssetInfo(block.fileName)) {
        return {std::move(found), false};
    }
    auto record = std::make_shared<AssetInfo>(block.fileName);
    record->_SetCompressType(block.compressType);
    AddFileAssetMap(block.fileName, record);
    return {std::move(record), true};
}

// Returns false for an unnamed sub file, which the routine then does not count as work. The name
// goes into the same table as the bundle path, so a request for an object finds the bundle that
// holds it.
bool AssetLoader::ApplySubFile(const RecordPtr& record, const DependBinaryFile::SubFileInfo& subFile) {
    if (subFile.fileName.empty()) {
        return false;
    }
    record->_AddSubFile(subFile.fileName);
    AddFileAssetMap(subFile.fileName, record);
    if (!subFile.shaderName.empty()) {
        if (mShaderNameMap.contains(subFile.shaderName)) {
            Engine::Debug::LogWarning("ShaderName: " + subFile.shaderName + " has exists!!!");
        } else {
            mShaderNameMap.emplace(subFile.shaderName, subFile.fileName);
        }
    }
    return true;
}

void AssetLoader::ApplyBlock(const Resolved& block) {
    const RecordPtr record = FindOrCreateRecord(block).first;
    for (const DependBinaryFile::SubFileInfo& subFile : block.subFiles) {
        ApplySubFile(record, subFile);
    }
    for (const AssetInfo::DependFileInfo& depend : block.depends) {
        record->_InitDependFileCapity(block.dependCapacity);
        record->_AddDependFile(depend.fileName, depend.refCount);
    }
}

// Everything is read first and applied afterwards, so a manifest that cannot be read leaves the
// tables as they were. The end is reported by LoadBinary, which hands the result to Finish.
bool AssetLoader::LoadBinarySync(const std::string& bytes) {
    if (hotfix_LoadBinarySync) {
        return hotfix_LoadBinarySync.Invoke<bool>(this, bytes);
    }
    std::vector<Resolved> blocks;
    if (!ReadBinary(bytes, CurrentRoots(), blocks, {})) {
        return false;
    }
    for (const Resolved& block : blocks) {
        ApplyBlock(block);
    }
    return true;
}

// bytes and onFinish are taken by value because the routine goes on after its caller has returned,
// when references could dangle. The manifest is read in one go; filling the tables is spread over
// frames. A new record, a named sub file and a dependency each count as one unit, and at
// maxAsyncCnt units the routine waits for the end of the frame. With a limit of 3, a first bundle
// with two sub files waits after the second one, and its first dependency starts the next count at
// 1.
Engine::Routine AssetLoader::LoadBinaryAsync(std::string bytes, OnFinish onFinish, int32_t maxAsyncCnt) {
    std::vector<Resolved> blocks;
    if (!ReadBinary(bytes, CurrentRoots(), blocks, {})) {
        Finish(onFinish, false);
        co_return;
    }
    int32_t units = 0;
    for (const Resolved& block : blocks) {
        // Held across the waits: the maps may be cleared meanwhile.
        const auto [record, created] = FindOrCreateRecord(block);
        // A record that was already there costs no unit, as the short circuit skips the increment.
        if (created && ++units >= maxAsyncCnt) {
            co_await Engine::WaitForEndOfFrame{};
            units = 0;
        }
        for (const DependBinaryFile::SubFileInfo& subFile : block.subFiles) {
            if (ApplySubFile(record, subFile) && ++units >= maxAsyncCnt) {
                co_await Engine::WaitForEndOfFrame{};
                units = 0;
            }
        }
        for (const AssetInfo::DependFileInfo& depend : block.depends) {
            record->_InitDependFileCapity(block.dependCapacity);
            record->_AddDependFile(depend.fileName, depend.refCount);
            if (++units >= maxAsyncCnt) {
                co_await Engine::WaitForEndOfFrame{};
                units = 0;
            }
        }
    }
    Finish(onFinish, true);
}

// Splits the load in two: the worker reads and resolves, the main thread fills the tables and
// reports. Whether the read succeeds, fails or throws, the completion calls Finish, unless the
// loader is gone by then.
void AssetLoader::LoadBinaryLoomAsync(const std::string& bytes, const OnFinish& onFinish) {
    if (hotfix_LoadBinaryLoomAsync) {
        hotfix_LoadBinaryLoomAsync.Invoke<void>(this, bytes, onFinish);
        return;
    }
    if (bytes.empty()) {
        LogMgr::Instance().LogError("AssetBundles.xml: the manifest is empty; nothing is loaded.");
        Finish(onFinish, false);
        return;
    }
    // Read here, on the main thread, so that the worker never asks the engine for them.
    const Roots roots = CurrentRoots();
    // A weak pointer, so that queued work does not keep m_Alive going: it has to expire with the
    // loader.
    const std::weak_ptr<bool> alive = m_Alive;
    Loom::RunAsync([this, bytes, roots, onFinish, alive, shared = m_Shared] {
        // Held for the whole read, so a second threaded load on the same loader waits until the
        // first has finished reading.
        const std::lock_guard lock(shared->binaryLoomLock);
        auto blocks = std::make_shared<std::vector<Resolved>>();
        bool ok = false;
        std::string failure;
        // An exception is turned into a text and carried to the main thread, where it is logged.
        // ok is still false then, because its assignment did not happen.
        try {
            ok = ReadBinary(bytes, roots, *blocks, [&shared](int32_t done, int32_t total) {
                // Written straight to the shared state, not through SetLoadConfigProcess, so its
                // hook does not run on the worker. After 50 of 200 blocks the progress stands at
                // 0.25.
                const std::lock_guard progress(shared->progressLock);
                shared->progress = float(done) / float(total);
            });
        } catch (const std::exception& error) {
            failure = error.what();
        } catch (...) {
            failure = "unknown error";
        }
        // The maps are the main thread's: they change only in the completion.
        Loom::QueueOnMainThread([this, blocks, ok, failure, onFinish, alive] {
            // Must come before any use of this, which may point to a destroyed loader.
            if (alive.expired()) {
                return;
            }
            if (!failure.empty()) {
                LogMgr::Instance().LogError("AssetBundles.xml: the parse failed: " + failure);
            }
            if (ok) {
                for (const Resolved& block : *blocks) {
                    ApplyBlock(block);
                }
            }
            Finish(onFinish, ok);
        });
    });
}

// Fills the same tables from the XML form of the manifest. It sets no progress and has no
// callback: empty text, text that does not parse and text without bundles return with the tables
// unchanged. Blocks are gathered first and applied at the end, so nothing is entered while the
// text is still being walked.
void AssetLoader::LoadXml(const std::string& text) {
    if (hotfix_LoadXml) {
        hotfix_LoadXml.Invoke<void>(this, text);
        return;
    }
    if (text.empty()) {
        return;
    }
    std::shared_ptr<XmlParser::XMLNode> root;
    try {
        root = XmlParser::XMLParser().Parse(text);
    } catch (const Runtime::Exception& error) {
        LogMgr::Instance().LogError(std::string("AssetBundles.xml: the XML form does not read: ") +
                                    error.what());
        return;
    }
    const auto bundles = root ? root->GetNodeList("AssetBundles>0>AssetBundle") : nullptr;
    if (!bundles) {
        return;
    }
    const auto attribute = [](const XmlParser::XMLNode& node, const char* name) {
        return node.GetValue(name).value_or(std::string());
    };
    // An empty name is not refused, since Resolve gives it no path at all. Other names get joined
    // to a root folder, so they have to pass StaysInside.
    const auto refused = [](const std::string& name) {
        if (name.empty() || Engine::ResourceStore::StaysInside(name)) {
            return false;
        }
        LogMgr::Instance().LogError("AssetBundles.xml: the bundle name \"" + name +
                                    "\" is refused; it must stay inside the bundle folders. Its block is "
                                    "skipped.");
        return true;
    };
    const Roots roots = CurrentRoots();
    std::optional<CheckFileNameMap> names;
    std::vector<Resolved> blocks;
    for (const std::shared_ptr<XmlParser::XMLNode>& bundle : *bundles) {
        const auto subFiles = bundle->GetNodeList("SubFiles>0>SubFile");
        if (!subFiles || subFiles->Count() == 0) {
            continue;
        }
        const int32_t compressType = Runtime::ParseInt32OrZero(attribute(*bundle, "@compressType"));
        const bool fromFile = IsCreateFromFile(compressType);
        const std::string fileName = attribute(*bundle, "@fileName");
        const auto depends = bundle->GetNodeList("DependFiles>0>DependFile");
        // One refused name drops the whole block: the bundle's own name is tested first, then its
        // dependencies until one fails. The bundle is thus not entered with the refused dependency
        // left out.
        bool skip = refused(fileName);
        for (size_t i = 0; depends && !skip && i < depends->Count(); ++i) {
            skip = refused(attribute(*depends->At(int(i)), "@fileName"));
        }
        if (skip) {
            continue;
        }
        Resolved& out = blocks.emplace_back();
        out.fileName = Resolve(roots, names, fileName, fromFile);
        out.compressType = AssetCompressType(compressType);
        for (const auto& subFile : *subFiles) {
            out.subFiles.push_back({attribute(*subFile, "@fileName"), attribute(*subFile, "@shaderName")});
        }
        if (depends) {
            out.dependCapacity = int32_t(depends->Count());
            for (const auto& depend : *depends) {
                int32_t refCount = 0;
                // A count that is missing or not a number becomes 1; a written 0 is kept.
                if (!Runtime::TryParseInt32(attribute(*depend, "@refCount"), refCount)) {
                    refCount = 1;
                }
                out.depends.push_back(
                    {Resolve(roots, names, attribute(*depend, "@fileName"), fromFile), refCount});
            }
        }
    }
    for (const Resolved& block : blocks) {
        ApplyBlock(block);
    }
}

std::string AssetLoader::GetXmlFileName() {
    if (hotfix_GetXmlFileName) {
        return hotfix_GetXmlFileName.Invoke<std::string>(this);
    }
    return GetCheckFileName(cXmlFileName, false, true);
}

// Looks in the writable folder first, then falls back to streaming without checking that the file
// exists. Unlike Resolve it can give a WWW address.
std::string AssetLoader::GetCheckFileName(const std::string& fileName, bool isWWW,
                                          bool isUseABCreateFromFile) {
    if (fileName.empty()) {
        return {};
    }
    if (std::string written = GetCheckWritePathFileName(fileName, isWWW); !written.empty()) {
        return written;
    }
    const std::string path =
        WWWFileLoadTask::GetStreamingAssetsPath(true, isUseABCreateFromFile) + "/" + fileName;
    return isWWW ? WWWFileLoadTask::ConvertToWWWFileName(path) : path;
}

std::string AssetLoader::GetCheckWritePathFileName(const std::string& fileName, bool isWWW) {
    if (hotfix_GetCheckWritePathFileName) {
        return hotfix_GetCheckWritePathFileName.Invoke<std::string>(this, fileName, isWWW);
    }
    const std::string writePath = Utils::FilePathMgr::Instance().WritePath();
    if (writePath.empty()) {
        return {};
    }
    const std::string path = writePath + "/" + fileName;
    if (!FileExists(path)) {
        return {};
    }
    return isWWW ? "file:///" + path : path;
}

// Makes the map on first use and leaves an existing one alone, entries included, so the capacity
// matters just for the first call. A negative capacity becomes 0; converted straight to size_t it
// would turn into a huge number.
void AssetLoader::InitCheckFileNameMap(std::optional<CheckFileNameMap>& map, int32_t capacity) {
    if (!map) {
        map.emplace();
        map->reserve(size_t(std::max(capacity, 0)));
    }
}

std::string AssetLoader::GetCheckFileName(std::optional<CheckFileNameMap>& map, const std::string& abFileName,
                                          bool isWWW, bool isUseABCreateFromFile) {
    return Cached(map, abFileName, [&](const std::string& name) {
        return GetCheckFileName(name, isWWW, isUseABCreateFromFile);
    });
}

// The first record to claim a name keeps it. Entering the same pair again is silent; another
// record under a taken name is logged and not entered, so requests go on reaching the first
// bundle.
void AssetLoader::AddFileAssetMap(const std::string& fileName, const RecordPtr& record) {
    if (!record || fileName.empty()) {
        return;
    }
    const auto [entry, added] = mAssetFileNameMap.try_emplace(fileName, record);
    if (!added && entry->second != record) {
        LogMgr::Instance().LogError("[AssetBundle: " + fileName + "] not compare!!!");
    }
}

// An exact match, letter case included. Object and scene requests turn their names to lower case
// before asking, while manifest names are stored as they stand, so the manifest has to list sub
// files in lower case for them to be found.
AssetLoader::RecordPtr AssetLoader::FindAssetInfo(const std::string& fileName) const {
    if (fileName.empty()) {
        return nullptr;
    }
    const auto found = mAssetFileNameMap.find(fileName);
    return found == mAssetFileNameMap.end() ? nullptr : found->second;
}

std::string AssetLoader::GetAssetBundleFileName(const std::string& fileName) const {
    if (hotfix_GetAssetBundleFileName) {
        return hotfix_GetAssetBundleFileName.Invoke<std::string>(this, fileName);
    }
    const RecordPtr record = FindAssetInfo(Runtime::ToLowerInvariant(fileName));
    return record ? record->FileName() : std::string();
}

std::string AssetLoader::GetShaderFileNameByName(const std::string& shaderName) const {
    if (hotfix_GetShaderFileNameByName) {
        return hotfix_GetShaderFileNameByName.Invoke<std::string>(this, shaderName);
    }
    const auto found = mShaderNameMap.find(shaderName);
    return found == mShaderNameMap.end() ? std::string() : found->second;
}

// Asks the table, not the disk. A name such as ui/a.png becomes Assets/ui/a.png, is made absolute
// and is then looked up with forward slashes.
bool AssetLoader::_ExistsFileName(const std::string& localFileName) const {
    if (hotfix__ExistsFileName) {
        return hotfix__ExistsFileName.Invoke<bool>(this, localFileName);
    }
    const std::string local = localFileName.starts_with("Assets") ? localFileName : "Assets/" + localFileName;
    std::error_code code;
    const std::filesystem::path absolute = std::filesystem::absolute(local, code);
    return !code && mAssetFileNameMap.contains(absolute.generic_string());
}

// Drops the tables but not always the records: a load in progress holds its own shared pointer and
// goes on with it. Until a manifest is loaded again, requests find no record and fail.
void AssetLoader::AutoUpdateClear() {
    if (hotfix_AutoUpdateClear) {
        hotfix_AutoUpdateClear.Invoke<void>(this);
        return;
    }
    mAssetFileNameMap.clear();
    mShaderNameMap.clear();
}

// The name passes through unchanged; the extension has an effect only if a hooked replacement uses
// it.
std::string AssetLoader::TransFileName(const std::string& fileName, const std::string& extension) const {
    if (hotfix_TransFileName) {
        return hotfix_TransFileName.Invoke<std::string>(this, fileName, extension);
    }
    return fileName;
}

// Dependency-first loading and references.

bool AssetLoader::LoadAssetInfo(AssetInfo* record, int32_t& bundleCount, const std::string& resFileName) {
    if (!record) {
        return false;
    }
    // Three ways to be finished already: the bundle is loaded, it is being walked further up in
    // this recursion, or the wanted object is held. The second breaks cycles: with A needing B and
    // B needing A, the inner visit to A returns true and B loads first.
    if (record->IsVaild() || record->IsLocalUsing() || record->GetOrgAsset(resFileName)) {
        return true;
    }
    record->SetIsLocalUsing(true);
    for (const AssetInfo::DependFileInfo& depend : record->DependFileNames()) {
        // A dependency with no record is passed over and does not fail the load. The others must
        // succeed; nothing here unloads those that came before a failure.
        const RecordPtr dependency = FindAssetInfo(depend.fileName);
        if (dependency && !LoadAssetInfo(dependency.get(), bundleCount, {})) {
            // The mark is cleared on the failing way out too; left set, it would make later calls
            // report success without loading.
            record->SetIsLocalUsing(false);
            return false;
        }
    }
    record->SetIsLocalUsing(false);
    // The count runs through the whole recursion by reference: if A needs B and B needs C, the
    // check sees 1 for C, 2 for B and 3 for A, each before that bundle is loaded.
    Caches()._CheckAssetBundleCount(++bundleCount);
    return record->Load();
}

// Makes the same walk with asynchronous loads. The outermost call passes no list and gets one made
// with onEnd; dependencies are called with that list and no onEnd, so they join the chain of the
// request instead of reporting by themselves. True means that the load is started, joined or
// already finished, not that the bundle is there.
bool AssetLoader::LoadAsyncAssetInfo(AssetInfo* record, const std::shared_ptr<TaskList>& taskList,
                                     int32_t& bundleCount, int32_t priority, const std::string& resFileName,
                                     const AssetInfo::EndEvent& onEnd) {
    if (!record) {
        return false;
    }
    // Nothing to wait for: onEnd runs before this returns, so callers must be ready for it inside
    // the call.
    if (record->IsVaild() || record->GetOrgAsset(resFileName)) {
        if (onEnd) {
            onEnd(true);
        }
        return true;
    }
    // The bundle is in use by a load that has already begun, so its task is added to the list and
    // no second load is started. A cycle of dependencies ends here too, because the using count is
    // raised below before the dependencies are walked.
    if (record->IsUsing()) {
        if (taskList) {
            AssetInfo::AddNoOwnerToTaskList(taskList, record->AsyncTask());
        } else if (record->AsyncTask()) {
            AssetInfo::AddNoOwnerToTaskList(record->CreateTaskList(onEnd), record->AsyncTask());
        }
        return true;
    }
    const std::shared_ptr<TaskList> list = taskList ? taskList : record->CreateTaskList(onEnd);
    record->AddUsingCnt();
    bool started = true;
    for (const AssetInfo::DependFileInfo& depend : record->DependFileNames()) {
        const RecordPtr dependency = FindAssetInfo(depend.fileName);
        if (dependency && !LoadAsyncAssetInfo(dependency.get(), list, bundleCount, priority, {}, {})) {
            started = false;
            break;
        }
    }
    if (started) {
        Caches()._CheckAssetBundleCount(++bundleCount);
        started = record->LoadAsync(list, priority);
    }
    if (!started) {
        record->DecUsingCnt();
        // A chain that could not start ends here: its members start afresh next time.
        if (!taskList) {
            // Left to the outermost call, since nested calls just share its list and pass their
            // false result up to it.
            record->AbortChain(false);
        }
    }
    return started;
}

// Books the references a bundle holds on its dependencies, each with the count from the manifest.
// A dependency's own dependencies are visited only when its cache is first created. Say A needs B
// with count 2, and B, also loaded, needs C with count 1: the first visit books 1 for C, then 2
// for B. A later bundle that needs B adds to B and leaves C alone.
void AssetLoader::AddOrUpdateDependAssetCache(AssetInfo* record) {
    if (!record || !record->IsVaild() || record->IsLocalUsing()) {
        return;
    }
    record->SetIsLocalUsing(true);
    for (const AssetInfo::DependFileInfo& depend : record->DependFileNames()) {
        const RecordPtr dependency = FindAssetInfo(depend.fileName);
        if (!dependency || dependency->IsLocalUsing()) {
            continue;
        }
        if (!dependency->Cache()) {
            dependency->SetCache(AssetBundleCache::Create(dependency.get()));
            AddOrUpdateDependAssetCache(dependency.get());
        }
        Caches()._AddOrUpdateUsedList(dependency->Cache(), depend.refCount);
    }
    record->SetIsLocalUsing(false);
    // Tells IsAssetInfoUnloadDep that the dependencies are booked. A record without a cache gets
    // no mark here; AddOrUpdateAssetCache makes the cache and sets it.
    if (record->Cache()) {
        record->Cache()->SetIsloadDecDepend(true);
    }
}

// Dependencies first, then one reference on the bundle's own cache. The first step does nothing
// for a bundle that is not loaded, while the second is carried out all the same.
void AssetLoader::AddOrUpdateAssetCache(AssetInfo* record) {
    if (!record) {
        return;
    }
    AddOrUpdateDependAssetCache(record);
    EnsureCache(*record)->SetIsloadDecDepend(true);
    Caches()._AddOrUpdateUsedList(record->Cache(), 1);
}

// True when a cache exists but its mark says that the dependencies are not booked, and the named
// object, if one is given, is not held by the record. Callers then treat the bundle as new, so
// that AddRefAssetCache books the dependencies once more.
bool AssetLoader::IsAssetInfoUnloadDep(const AssetInfo* record, const std::string& resFileName) {
    if (!record || !record->Cache() || record->Cache()->IsloadDecDepend()) {
        return false;
    }
    return resFileName.empty() || !record->GetOrgAsset(resFileName);
}

// A new bundle with rctRefAdd books its dependencies and one reference of its own; with another
// type it books the dependencies alone. A known bundle gets one more reference with rctRefAdd and
// nothing otherwise.
void AssetLoader::AddRefAssetCache(AssetInfo* record, bool isNew, ResourceCacheType cacheType) {
    if (isNew) {
        if (cacheType == ResourceCacheType::rctRefAdd) {
            AddOrUpdateAssetCache(record);
        } else {
            AddOrUpdateDependAssetCache(record);
        }
    } else if (cacheType == ResourceCacheType::rctRefAdd && record) {
        Caches().CacheAddRefCount(record->Cache(), 1, true);
    }
}

const std::shared_ptr<AssetBundleCache>& AssetLoader::EnsureCache(AssetInfo& record) {
    if (!record.Cache()) {
        record.SetCache(AssetBundleCache::Create(&record));
    }
    return record.Cache();
}

std::shared_ptr<AssetCache> AssetLoader::CreateCache(const std::shared_ptr<Engine::Object>&,
                                                     const std::string& fileName, std::type_index) {
    const RecordPtr record = FindAssetInfo(fileName);
    return record ? AssetBundleCache::Create(record.get()) : nullptr;
}

// Objects.

template <class T>
std::shared_ptr<T> AssetLoader::LoadObject(const std::string& fileName, ResourceCacheType cacheType) {
    const std::string name = Runtime::ToLowerInvariant(fileName);
    const RecordPtr record = FindAssetInfo(name);
    if (!record) {
        return nullptr;
    }
    // Settled before the bookkeeping below, which may create the very cache this test looks at.
    const bool isNew = !record->Cache() || IsAssetInfoUnloadDep(record.get(), name);
    int32_t bundleCount = 0;
    if (!LoadAssetInfo(record.get(), bundleCount, name)) {
        return nullptr;
    }
    AddRefAssetCache(record.get(), isNew, cacheType);
    auto object = std::dynamic_pointer_cast<T>(record->LoadObject(name, typeid(T)));
    if (!object && cacheType == ResourceCacheType::rctRefAdd) {
        // No object comes back to release the reference with, so it is given back here.
        Caches().CacheDecRefCount(record->Cache(), 1, true);
    }
    // A kept object is tied to the bundle's cache. EnsureCache is needed because types other than
    // rctRefAdd book no reference for the bundle itself and so may not have made its cache. With
    // rctNone nothing is tied, and a new bundle goes to the temporary list instead.
    if (cacheType != ResourceCacheType::rctNone) {
        if (object) {
            Caches()._OnLoadObject(object.get(), EnsureCache(*record));
        }
    } else if (isNew) {
        Caches()._AddTempAsset(EnsureCache(*record));
    }
    return object;
}

// The asynchronous counterpart of the last steps in LoadObject. Without an object it does nothing,
// not even enter a new bundle in the temporary list.
void AssetLoader::OnLoadObjectAsync(const std::string&, AssetInfo* record, bool isNew,
                                    const std::shared_ptr<Engine::Object>& object,
                                    ResourceCacheType cacheType) {
    if (!record || !object) {
        return;
    }
    if (cacheType != ResourceCacheType::rctNone) {
        Caches()._OnLoadObject(object.get(), EnsureCache(*record));
    } else if (isNew) {
        Caches()._AddTempAsset(EnsureCache(*record));
    }
}

// Second half of an asynchronous request: the bundle has to be loaded before this asks for the
// object in it. True says that the object was at hand or that its request has started.
bool AssetLoader::DoLoadObjectAsync(const RecordPtr& record, const std::string& name, std::type_index type,
                                    ResourceCacheType cacheType, int32_t priority,
                                    const OnProgress& onProcess) {
    // An object the record already holds is reported at once, inside this call, with progress 1
    // and done set.
    if (const auto object = record->GetOrgAsset(name)) {
        const bool isNew = !record->Cache();
        AddRefAssetCache(record.get(), isNew, cacheType);
        OnLoadObjectAsync(name, record.get(), isNew, object, cacheType);
        if (onProcess) {
            onProcess(1.0f, true, object);
        }
        return true;
    }
    // Marks the record as in use while the request runs. The count is lowered in one of two
    // places: in the handler when the request is done, or below when it cannot start.
    record->AddUsingCnt();
    const AssetInfo::OnProcess handler([this, held = record, name, type, cacheType, onProcess](
                                           const AssetInfo::RequestPtr& request, bool done) {
        std::shared_ptr<Engine::Object> object = request ? request->Asset() : nullptr;
        // The null test must come first, as typeid of a dereferenced null pointer throws. The
        // comparison is on the exact runtime type.
        if (const Engine::Object* loaded = object.get(); loaded && std::type_index(typeid(*loaded)) != type) {
            object = nullptr;
        }
        if (done) {
            held->DecUsingCnt();
            // Worked out now and not at the start, because another request may have made the cache
            // in between, and before AddOrgResMap, because the test asks the record about this
            // very name.
            const bool isNew = !held->Cache() || IsAssetInfoUnloadDep(held.get(), name);
            AddRefAssetCache(held.get(), isNew, cacheType);
            held->AddOrgResMap(name, object);
            OnLoadObjectAsync(name, held.get(), isNew, object, cacheType);
            // As in LoadObject, the reference booked above is given back when there is no object
            // to release it later.
            if (!object && cacheType == ResourceCacheType::rctRefAdd) {
                Caches().CacheDecRefCount(held->Cache(), 1, true);
            }
        }
        if (onProcess) {
            onProcess(request ? request->Progress() : 1.0f, done, object);
        }
    });
    if (!record->LoadObjectAsync(name, type, priority, handler)) {
        record->DecUsingCnt();
        return false;
    }
    return true;
}

template <class T>
bool AssetLoader::LoadObjectAsync(const std::string& fileName, ResourceCacheType cacheType,
                                  const OnProgress& onProcess, int32_t priority) {
    const std::string name = Runtime::ToLowerInvariant(fileName);
    const RecordPtr record = FindAssetInfo(name);
    if (!record) {
        return false;
    }
    // Bundles of other types are loaded on the spot; just the read of the object is asynchronous
    // then.
    if (!IsLoadable(record->CompressType())) {
        int32_t bundleCount = 0;
        return LoadAssetInfo(record.get(), bundleCount, name) &&
               DoLoadObjectAsync(record, name, typeid(T), cacheType, priority, onProcess);
    }
    int32_t bundleCount = 0;
    // The captured record stays alive even if AutoUpdateClear empties the tables meanwhile. If the
    // bundle is loaded already, the end event runs inside this call.
    return LoadAsyncAssetInfo(
        record.get(), nullptr, bundleCount, priority, name,
        AssetInfo::EndEvent([this, record, name, cacheType, priority, onProcess](bool ok) {
            if (ok) {
                DoLoadObjectAsync(record, name, typeid(T), cacheType, priority, onProcess);
            } else if (onProcess) {
                // The chain failed: the requester hears of it instead of waiting.
                onProcess(1.0f, true, nullptr);
            }
        }));
}

// Shows the pattern of the typed loaders that follow: a hooked replacement gets the caller's name
// untouched and takes over fully; otherwise the name goes through TransFileName with an extension
// for the kind, and LoadObject does the rest. Null means no record, a bundle that did not load, or
// no object of the asked type.
std::shared_ptr<Engine::Font> AssetLoader::LoadFont(const std::string& fileName,
                                                    ResourceCacheType cacheType) {
    if (hotfix_LoadFont) {
        return hotfix_LoadFont.Invoke<std::shared_ptr<Engine::Font>>(this, fileName, cacheType);
    }
    return LoadObject<Engine::Font>(TransFileName(fileName, ".ttf"), cacheType);
}

// The return value tells whether the request could be started; the object itself comes through
// onProcess, which may already run inside this call.
bool AssetLoader::LoadFontAsync(const std::string& fileName, ResourceCacheType cacheType,
                                const OnProgress& onProcess, int32_t priority) {
    if (hotfix_LoadFontAsync) {
        return hotfix_LoadFontAsync.Invoke<bool>(this, fileName, cacheType, onProcess, priority);
    }
    return LoadObjectAsync<Engine::Font>(TransFileName(fileName, ".ttf"), cacheType, onProcess, priority);
}

std::shared_ptr<Engine::WorldObject> AssetLoader::LoadPrefab(const std::string& fileName,
                                                             ResourceCacheType cacheType) {
    if (hotfix_LoadPrefab) {
        return hotfix_LoadPrefab.Invoke<std::shared_ptr<Engine::WorldObject>>(this, fileName, cacheType);
    }
    return LoadObject<Engine::WorldObject>(TransFileName(fileName, ""), cacheType);
}

bool AssetLoader::LoadPrefabAsync(const std::string& fileName, ResourceCacheType cacheType,
                                  const OnProgress& onProcess, int32_t priority) {
    if (hotfix_LoadPrefabAsync) {
        return hotfix_LoadPrefabAsync.Invoke<bool>(this, fileName, cacheType, onProcess, priority);
    }
    return LoadObjectAsync<Engine::WorldObject>(TransFileName(fileName, ""), cacheType, onProcess, priority);
}

std::shared_ptr<Engine::Material> AssetLoader::LoadMaterial(const std::string& fileName,
                                                            ResourceCacheType cacheType) {
    if (hotfix_LoadMaterial) {
        return hotfix_LoadMaterial.Invoke<std::shared_ptr<Engine::Material>>(this, fileName, cacheType);
    }
    return LoadObject<Engine::Material>(TransFileName(fileName, ".mat"), cacheType);
}

bool AssetLoader::LoadMaterialAsync(const std::string& fileName, ResourceCacheType cacheType,
                                    const OnProgress& onProcess, int32_t priority) {
    if (hotfix_LoadMaterialAsync) {
        return hotfix_LoadMaterialAsync.Invoke<bool>(this, fileName, cacheType, onProcess, priority);
    }
    return LoadObjectAsync<Engine::Material>(TransFileName(fileName, ".mat"), cacheType, onProcess, priority);
}

std::shared_ptr<Engine::Texture> AssetLoader::LoadTexture(const std::string& fileName,
                                                          ResourceCacheType cacheType) {
    if (hotfix_LoadTexture) {
        return hotfix_LoadTexture.Invoke<std::shared_ptr<Engine::Texture>>(this, fileName, cacheType);
    }
    return LoadObject<Engine::Texture>(TransFileName(fileName, ".tex"), cacheType);
}

bool AssetLoader::LoadTextureAsync(const std::string& fileName, ResourceCacheType cacheType,
                                   const OnProgress& onProcess, int32_t priority) {
    if (hotfix_LoadTextureAsync) {
        return hotfix_LoadTextureAsync.Invoke<bool>(this, fileName, cacheType, onProcess, priority);
    }
    return LoadObjectAsync<Engine::Texture>(TransFileName(fileName, ".tex"), cacheType, onProcess, priority);
}

std::shared_ptr<Engine::AudioClip> AssetLoader::LoadAudioClip(const std::string& fileName,
                                                              ResourceCacheType cacheType) {
    if (hotfix_LoadAudioClip) {
        return hotfix_LoadAudioClip.Invoke<std::shared_ptr<Engine::AudioClip>>(this, fileName, cacheType);
    }
    return LoadObject<Engine::AudioClip>(TransFileName(fileName, ".audio"), cacheType);
}

bool AssetLoader::LoadAudioClipAsync(const std::string& fileName, ResourceCacheType cacheType,
                                     const OnProgress& onProcess, int32_t priority) {
    if (hotfix_LoadAudioClipAsync) {
        return hotfix_LoadAudioClipAsync.Invoke<bool>(this, fileName, cacheType, onProcess, priority);
    }
    return LoadObjectAsync<Engine::AudioClip>(TransFileName(fileName, ".audio"), cacheType, onProcess,
                                              priority);
}

// Returns a copy of the text, so the result does not depend on the asset's life. nullopt means
// that the asset did not load, while an empty asset gives an empty string.
std::optional<std::string> AssetLoader::LoadText(const std::string& fileName, ResourceCacheType cacheType) {
    const auto asset = LoadObject<Engine::TextAsset>(TransFileName(fileName, ".bytes"), cacheType);
    return asset ? std::optional<std::string>(std::in_place, asset->Text()) : std::nullopt;
}

std::optional<IResourceLoader::Bytes> AssetLoader::LoadBytes(const std::string& fileName,
                                                             ResourceCacheType cacheType) {
    const auto asset = LoadObject<Engine::TextAsset>(TransFileName(fileName, ".bytes"), cacheType);
    if (!asset) {
        return std::nullopt;
    }
    const auto bytes = asset->Bytes();
    return Bytes(bytes.begin(), bytes.end());
}

// onProcess receives the text asset as an object, not its text, so the caller has to take the
// content out of it.
bool AssetLoader::LoadTextAsync(const std::string& fileName, ResourceCacheType cacheType,
                                const OnProgress& onProcess, int32_t priority) {
    if (hotfix_LoadTextAsync) {
        return hotfix_LoadTextAsync.Invoke<bool>(this, fileName, cacheType, onProcess, priority);
    }
    return LoadObjectAsync<Engine::TextAsset>(TransFileName(fileName, ".bytes"), cacheType, onProcess,
                                              priority);
}

std::shared_ptr<Engine::RuntimeAnimatorController> AssetLoader::LoadAniController(
    const std::string& fileName, ResourceCacheType cacheType) {
    if (hotfix_LoadAniController) {
        return hotfix_LoadAniController.Invoke<std::shared_ptr<Engine::RuntimeAnimatorController>>(
            this, fileName, cacheType);
    }
    return LoadObject<Engine::RuntimeAnimatorController>(TransFileName(fileName, ".controller"), cacheType);
}

bool AssetLoader::LoadAniControllerAsync(const std::string& fileName, ResourceCacheType cacheType,
                                         const OnProgress& onProcess, int32_t priority) {
    if (hotfix_LoadAniControllerAsync) {
        return hotfix_LoadAniControllerAsync.Invoke<bool>(this, fileName, cacheType, onProcess, priority);
    }
    return LoadObjectAsync<Engine::RuntimeAnimatorController>(TransFileName(fileName, ".controller"),
                                                              cacheType, onProcess, priority);
}

std::shared_ptr<Engine::AnimationClip> AssetLoader::LoadAnimationClip(const std::string& fileName,
                                                                      ResourceCacheType cacheType) {
    if (hotfix_LoadAnimationClip) {
        return hotfix_LoadAnimationClip.Invoke<std::shared_ptr<Engine::AnimationClip>>(this, fileName,
                                                                                       cacheType);
    }
    return LoadObject<Engine::AnimationClip>(TransFileName(fileName, ".anim"), cacheType);
}

bool AssetLoader::LoadAnimationClipAsync(const std::string& fileName, ResourceCacheType cacheType,
                                         const OnProgress& onProcess, int32_t priority) {
    if (hotfix_LoadAnimationClipAsync) {
        return hotfix_LoadAnimationClipAsync.Invoke<bool>(this, fileName, cacheType, onProcess, priority);
    }
    return LoadObjectAsync<Engine::AnimationClip>(TransFileName(fileName, ".anim"), cacheType, onProcess,
                                                  priority);
}

std::shared_ptr<Engine::Shader> AssetLoader::LoadShader(const std::string& fileName,
                                                        ResourceCacheType cacheType) {
    if (hotfix_LoadShader) {
        return hotfix_LoadShader.Invoke<std::shared_ptr<Engine::Shader>>(this, fileName, cacheType);
    }
    return LoadObject<Engine::Shader>(TransFileName(fileName, ".shader"), cacheType);
}

bool AssetLoader::LoadShaderAsync(const std::string& fileName, ResourceCacheType cacheType,
                                  const OnProgress& onProcess, int32_t priority) {
    if (hotfix_LoadShaderAsync) {
        return hotfix_LoadShaderAsync.Invoke<bool>(this, fileName, cacheType, onProcess, priority);
    }
    return LoadObjectAsync<Engine::Shader>(TransFileName(fileName, ".shader"), cacheType, onProcess,
                                           priority);
}

std::shared_ptr<Engine::DataAsset> AssetLoader::LoadDataAsset(const std::string& fileName,
                                                              ResourceCacheType cacheType) {
    if (hotfix_LoadDataAsset) {
        return hotfix_LoadDataAsset.Invoke<std::shared_ptr<Engine::DataAsset>>(this, fileName, cacheType);
    }
    return LoadObject<Engine::DataAsset>(TransFileName(fileName, ".asset"), cacheType);
}

bool AssetLoader::LoadDataAssetAsync(const std::string& fileName, ResourceCacheType cacheType,
                                     const OnProgress& onProcess, int32_t priority) {
    if (hotfix_LoadDataAssetAsync) {
        return hotfix_LoadDataAssetAsync.Invoke<bool>(this, fileName, cacheType, onProcess, priority);
    }
    return LoadObjectAsync<Engine::DataAsset>(TransFileName(fileName, ".asset"), cacheType, onProcess,
                                              priority);
}

std::shared_ptr<Engine::SpriteAtlas> AssetLoader::LoadSpriteAtlas(const std::string& fileName,
                                                                  ResourceCacheType cacheType) {
    if (hotfix_LoadSpriteAtlas) {
        return hotfix_LoadSpriteAtlas.Invoke<std::shared_ptr<Engine::SpriteAtlas>>(this, fileName, cacheType);
    }
    return LoadObject<Engine::SpriteAtlas>(TransFileName(fileName, ".asset"), cacheType);
}

std::shared_ptr<Engine::ShaderVariantCollection> AssetLoader::LoadShaderVarCollection(
    const std::string& fileName, ResourceCacheType cacheType) {
    if (hotfix_LoadShaderVarCollection) {
        return hotfix_LoadShaderVarCollection.Invoke<std::shared_ptr<Engine::ShaderVariantCollection>>(
            this, fileName, cacheType);
    }
    return LoadObject<Engine::ShaderVariantCollection>(TransFileName(fileName, ".shaderVar"), cacheType);
}

bool AssetLoader::LoadShaderVarCollectionAsync(const std::string& fileName, ResourceCacheType cacheType,
                                               const OnProgress& onProcess, int32_t priority) {
    if (hotfix_LoadShaderVarCollectionAsync) {
        return hotfix_LoadShaderVarCollectionAsync.Invoke<bool>(this, fileName, cacheType, onProcess,
                                                                priority);
    }
    return LoadObjectAsync<Engine::ShaderVariantCollection>(TransFileName(fileName, ".shaderVar"), cacheType,
                                                            onProcess, priority);
}

// Sprites.

void AssetLoader::_OnLoadSprites(AssetInfo* record, const Sprites& objects, ResourceCacheType cacheType) {
    if (!record || !record->Cache() || objects.empty() || cacheType == ResourceCacheType::rctNone) {
        return;
    }
    // One reference for each sprite, to match the ties made below: 4 sprites add 4. With rctTemp
    // the sprites are tied without adding any.
    if (cacheType == ResourceCacheType::rctRefAdd) {
        Caches().CacheAddRefCount(record->Cache(), int32_t(objects.size()), true);
    }
    for (const auto& sprite : objects) {
        Caches()._OnLoadObject(sprite.get(), record->Cache());
    }
}

namespace {

// Keeps the order and drops what is not a sprite, null entries included.
IResourceLoader::Sprites AsSprites(const std::vector<std::shared_ptr<Engine::Object>>& objects) {
    IResourceLoader::Sprites sprites;
    for (const auto& object : objects) {
        if (auto sprite = std::dynamic_pointer_cast<Engine::Sprite>(object)) {
            sprites.push_back(std::move(sprite));
        }
    }
    return sprites;
}

}  // namespace

// Needs a name already in lower case and the record's cache, which an earlier LoadObject call has
// made. nullopt says that this groundwork is missing; a load that yields no sprites gives an empty
// list instead.
std::optional<IResourceLoader::Sprites> AssetLoader::_LoadSprites(const std::string& fileName,
                                                                  ResourceCacheType cacheType) {
    const RecordPtr record = FindAssetInfo(fileName);
    if (!record || !record->Cache()) {
        return std::nullopt;
    }
    Sprites sprites = AsSprites(record->LoadSubs(fileName, typeid(Engine::Sprite)));
    _OnLoadSprites(record.get(), sprites, cacheType);
    return sprites;
}

// The texture is loaded first, with rctTemp, to bring in the bundle and create the cache that
// _LoadSprites asks for; this adds no reference to the bundle's own cache. The sprites then add
// theirs.
std::optional<IResourceLoader::Sprites> AssetLoader::LoadSprites(const std::string& fileName) {
    const std::string name = Runtime::ToLowerInvariant(TransFileName(fileName, ".tex"));
    if (!LoadObject<Engine::Texture>(name, ResourceCacheType::rctTemp)) {
        return std::nullopt;
    }
    return _LoadSprites(name, ResourceCacheType::rctRefAdd);
}

// Second stage of LoadSpritesAsync. When a texture is given but the sprite request cannot be made,
// the failure is told twice: by the false result and by a last onProcess call with done set and
// nullopt.
bool AssetLoader::_LoadSpritesAsync(const std::string& fileName,
                                    const std::shared_ptr<Engine::Texture>& texture,
                                    ResourceCacheType cacheType, int32_t priority,
                                    const OnSpritesProgress& onProcess) {
    if (!texture) {
        return false;
    }
    const auto giveBack = [texture] {
        ResourceMgr::Instance().DestroyObject(Engine::Ptr<Engine::Object>(texture), false);
    };
    if (const RecordPtr record = FindAssetInfo(fileName); record && record->Cache()) {
        const AssetInfo::OnProcess handler([this, record, texture, giveBack, cacheType, onProcess](
                                               const AssetInfo::RequestPtr& request, bool done) {
            const Sprites sprites = AsSprites(request->AllAssets());
            if (done) {
                giveBack();
                _OnLoadSprites(record.get(), sprites, cacheType);
            }
            if (onProcess) {
                // The texture stage has used the range up to 0.9, so this one fills the last
                // tenth: a request at 0.5 reports 0.05 + 0.9 = 0.95.
                onProcess(request->Progress() / 10.0f + 0.9f, done, sprites);
            }
        });
        if (record->LoadSubsAsync(fileName, typeid(Engine::Sprite), priority, handler)) {
            return true;
        }
        giveBack();
    }
    if (onProcess) {
        onProcess(1.0f, true, std::nullopt);
    }
    return false;
}

bool AssetLoader::LoadSpritesAsync(const std::string& fileName, const OnSpritesProgress& onProcess,
                                   int32_t priority) {
    const std::string name = Runtime::ToLowerInvariant(TransFileName(fileName, ".tex"));
    return LoadObjectAsync<Engine::Texture>(
        name, ResourceCacheType::rctRefAdd,
        OnProgress([this, name, onProcess, priority](float progress, bool done,
                                                     const std::shared_ptr<Engine::Object>& object) {
            const auto texture = std::dynamic_pointer_cast<Engine::Texture>(object);
            if (done && !texture) {
                if (onProcess) {
                    onProcess(progress, true, std::nullopt);
                }
                return;
            }
            if (onProcess) {
                // done stays false even for a loaded texture, since the sprites are still to come:
                // a progress of 1 is reported as 0.9.
                onProcess(0.9f * progress, false, std::nullopt);
            }
            if (done) {
                // The result can be dropped: with a texture in hand, a start that fails is
                // reported through onProcess.
                _LoadSpritesAsync(name, texture, ResourceCacheType::rctRefAdd, priority, onProcess);
            }
        }),
        priority);
}

// Scenes.

bool AssetLoader::OnSceneLoad(const std::string& sceneName) {
    if (hotfix_OnSceneLoad) {
        return hotfix_OnSceneLoad.Invoke<bool>(this, sceneName);
    }
    // Scenes are listed under their lower-case name plus cSceneExtension, so Main and main find
    // the same bundle. An empty name is caught first, because with the extension added it would no
    // longer look empty.
    const RecordPtr record =
        sceneName.empty() ? nullptr : FindAssetInfo(Runtime::ToLowerInvariant(sceneName) + cSceneExtension);
    int32_t bundleCount = 0;
    if (!record || !LoadAssetInfo(record.get(), bundleCount, {})) {
        return false;
    }
    // Books one reference on the scene's bundle for each successful call; OnSceneClose gives one
    // back, so the two belong in pairs.
    AddOrUpdateAssetCache(record.get());
    return true;
}

// onEnd tells that the request has ended, not that it succeeded. For types outside IsLoadable it
// runs before this returns, and a bundle that fails to load there gives false without calling it.
bool AssetLoader::OnSceneLoadAsync(const std::string& sceneName, const OnSceneEnd& onEnd, int32_t priority) {
    if (hotfix_OnSceneLoadAsync) {
        return hotfix_OnSceneLoadAsync.Invoke<bool>(this, sceneName, onEnd, priority);
    }
    const RecordPtr record =
        sceneName.empty() ? nullptr : FindAssetInfo(Runtime::ToLowerInvariant(sceneName) + cSceneExtension);
    if (!record) {
        return false;
    }
    int32_t bundleCount = 0;
    if (!IsLoadable(record->CompressType())) {
        if (!LoadAssetInfo(record.get(), bundleCount, {})) {
            return false;
        }
        AddOrUpdateAssetCache(record.get());
        if (onEnd) {
            onEnd();
        }
        return true;
    }
    // A failed chain still ends the request: the engine's own load of the scene then tells the caller.
    return LoadAsyncAssetInfo(record.get(), nullptr, bundleCount, priority, {},
                              AssetInfo::EndEvent([this, record, onEnd](bool ok) {
                                  if (ok) {
                                      AddOrUpdateAssetCache(record.get());
                                  }
                                  if (onEnd) {
                                      onEnd();
                                  }
                              }));
}

bool AssetLoader::OnSceneClose(const std::string& sceneName) {
    if (hotfix_OnSceneClose) {
        return hotfix_OnSceneClose.Invoke<bool>(this, sceneName);
    }
    const RecordPtr record =
        sceneName.empty() ? nullptr : FindAssetInfo(Runtime::ToLowerInvariant(sceneName) + cSceneExtension);
    return record && Caches().CacheDecRefCount(record->Cache(), 1, true);
}

// Preloading.

void AssetLoader::OnPreaLoadObj(AssetInfo& record, const std::shared_ptr<Engine::Object>& object) {
    if (record.Cache()) {
        Caches()._OnLoadObject(object.get(), record.Cache());
    }
}

// One reference covers the whole preload, however many objects arrive. It is booked before
// PreLoadAll so that the cache exists when OnPreaLoadObj asks for it. record must not be null.
void AssetLoader::DoPreloadAllType(AssetInfo* record, std::type_index type) {
    if (record->Cache()) {
        Caches().CacheAddRefCount(record->Cache(), 1, true);
    } else {
        AddOrUpdateAssetCache(record);
    }
    record->PreLoadAll(type, [this](AssetInfo& owner, const std::shared_ptr<Engine::Object>& object) {
        OnPreaLoadObj(owner, object);
    });
}

// abFileName is looked up as it stands, without lowering, so it must be a key of the table, such
// as a resolved bundle path. void stands for no type and is turned down. onEnd hears how the load
// of the bundle ended.
bool AssetLoader::PreloadAllType(const std::string& abFileName, std::type_index type, const OnFinish& onEnd,
                                 int32_t priority) {
    if (type == typeid(void) || abFileName.empty()) {
        return false;
    }
    const RecordPtr record = FindAssetInfo(abFileName);
    if (!record) {
        return false;
    }
    int32_t bundleCount = 0;
    if (!IsLoadable(record->CompressType())) {
        if (!LoadAssetInfo(record.get(), bundleCount, {})) {
            return false;
        }
        DoPreloadAllType(record.get(), type);
        if (onEnd) {
            onEnd(true);
        }
        return true;
    }
    return LoadAsyncAssetInfo(record.get(), nullptr, bundleCount, priority, {},
                              AssetInfo::EndEvent([this, record, type, onEnd](bool ok) {
                                  if (ok) {
                                      DoPreloadAllType(record.get(), type);
                                  }
                                  if (onEnd) {
                                      onEnd(ok);
                                  }
                              }));
}

}  // namespace NsLib::ResMgr
