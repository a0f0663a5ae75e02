/*
 * Holds the constant tables of delegate signatures that a domain is taught, so that managed
 * delegates can be called from native code. Each row comes from Action, Function or Convertor and
 * carries its kind, a function giving the native type and a function that does the registration;
 * nothing is registered until a caller runs a row's apply on a domain. Action and Function rows
 * register Make, which boxes the arguments, invokes the managed delegate and casts back a result
 * that is not void. Convertor rows register Convert, which wraps such a delegate in a named type
 * of the same signature.
 */
#include "hotupdate/adapters/DelegateTable.h"

#include <any>
#include <array>
#include <cstdint>
#include <string>

namespace TavrixLogic {

namespace {

using namespace Delegates;
using Ecs::Entity;
using Engine::Vector3;
using std::int16_t;
using std::int64_t;
using std::int8_t;
using std::string;
using std::uint16_t;
using std::uint32_t;
using std::uint64_t;
using std::uint8_t;

// A convertor row needs its source signature registered as well, since the delegate it wraps is
// called as that source. Row 21 shows the pair: it makes a ComparisonMailKey out of the Fn<int,
// MailKey, MailKey> of row 19, and comparing two keys casts the kept value to that function, calls
// it with both and returns its int. The sources of rows 77 to 80 are not in this table but in
// kLoader: Function<int>, Action<int>, Action<> and Action<Value, Value>. Taking one of those out
// of the loader's list would therefore leave a convertor here without its source.
const auto kTavrix = std::to_array<DelegateRegistration>({
    Action<bool, int, string>(),                                                        // 1
    Action<int, string>(),                                                              // 2
    Action<string, string>(),                                                           // 3
    Action<string, bool>(),                                                             // 4
    Action<uint32_t, string>(),                                                         // 5
    Action<uint32_t, uint32_t>(),                                                       // 6
    Action<uint64_t, uint8_t, uint32_t>(),                                              // 7
    Action<int8_t, uint32_t>(),                                                         // 8
    Action<uint8_t, uint32_t>(),                                                        // 9
    Action<uint32_t, uint32_t, uint64_t>(),                                             // 10
    Action<Vector3, Vector3>(),                                                         // 11
    Function<uint8_t>(),                                                                // 12
    Function<int64_t>(),                                                                // 13
    Function<uint32_t>(),                                                               // 14
    Function<bool, Obj>(),                                                              // 15
    Convertor<PredicateObj, Fn<bool, Obj>>(),                                           // 16
    Action<uint64_t, uint8_t, uint32_t, uint32_t>(),                                    // 17
    Action<int, int>(),                                                                 // 18
    Function<int, MailKey, MailKey>(),                                                  // 19
    Action<Obj, int>(),                                                                 // 20
    Convertor<ComparisonMailKey, Fn<int, MailKey, MailKey>>(),                          // 21
    Action<Obj, bool>(),                                                                // 22
    Function<int, std::pair<int, int>>(),                                               // 23
    Function<int, std::pair<int, uint64_t>>(),                                          // 24
    Function<bool, std::pair<int, int>>(),                                              // 25
    Function<bool, std::pair<int, uint64_t>>(),                                         // 26
    Action<int, uint64_t>(),                                                            // 27
    Function<bool, bool>(),                                                             // 28
    Function<Obj, int>(),                                                               // 29
    Function<Obj, Obj>(),                                                               // 30
    Action<std::vector<string>>(),                                                      // 31
    Function<uint64_t, Obj>(),                                                          // 32
    Action<int, int, uint8_t, int>(),                                                   // 33
    Action<int, int, uint8_t>(),                                                        // 34
    Function<int, Int2Pair>(),                                                          // 35
    Action<int, int, bool>(),                                                           // 36
    Function<int, uint64_t>(),                                                          // 37
    Function<int, uint8_t>(),                                                           // 38
    Function<int, Int3Pair, Int3Pair>(),                                                // 39
    Convertor<ComparisonInt3Pair, Fn<int, Int3Pair, Int3Pair>>(),                       // 40
    Action<bool>(),                                                                     // 41
    Function<HeroData, int>(),                                                          // 42
    Action<Entity>(),                                                                   // 43
    Action<Ecs::NativeList<Entity>>(),                                                  // 44
    Action<Ecs::NativeArray<Entity>>(),                                                 // 45
    Function<std::shared_ptr<Manager::IGameState>, uint8_t>(),                          // 46
    Function<Equipment, Obj>(),                                                         // 47
    Function<bool, TeamPair>(),                                                         // 48
    Function<bool, HeroPair>(),                                                         // 49
    Function<HeroData, HeroPair>(),                                                     // 50
    Action<HeroData, Equipment, bool>(),                                                // 51
    Function<uint64_t, Equipment>(),                                                    // 52
    Action<EElementType>(),                                                             // 53
    Action<ERoleVocation, uint32_t>(),                                                  // 54
    Function<int, HeroPair>(),                                                          // 55
    Action<DamageEvent>(),                                                              // 56
    Action<SpellEvent>(),                                                               // 57
    Function<Artifact, Obj>(),                                                          // 58
    Action<HeroData, Artifact>(),                                                       // 59
    Function<int, ArtifactPair, ArtifactPair>(),                                        // 60
    Convertor<ComparisonArtifactPair, Fn<int, ArtifactPair, ArtifactPair>>(),           // 61
    Function<int, ArtifactRowPair, ArtifactRowPair>(),                                  // 62
    Convertor<ComparisonArtifactRowPair, Fn<int, ArtifactRowPair, ArtifactRowPair>>(),  // 63
    Function<int, QualityPair, QualityPair>(),                                          // 64
    Convertor<ComparisonQualityPair, Fn<int, QualityPair, QualityPair>>(),              // 65
    Action<ERoleVocation>(),                                                            // 66
    Function<uint16_t, ArtifactRow>(),                                                  // 67
    Action<uint16_t, std::shared_ptr<GameNet::MemoryStream>>(),                         // 68
    Action<Ecs::World&, Ecs::EntityManager&, EGameMode, Value>(),                       // 69
    Function<int, ArtifactRow, ArtifactRow>(),                                          // 70
    Convertor<ComparisonArtifactRow, Fn<int, ArtifactRow, ArtifactRow>>(),              // 71
    Function<int, RoleWrapper, RoleWrapper>(),                                          // 72
    Convertor<ComparisonRoleWrapper, Fn<int, RoleWrapper, RoleWrapper>>(),              // 73
    Action<HttpRequest, HttpResponse>(),                                                // 74
    Action<Obj, Obj>(),                                                                 // 75
    Convertor<RequestFinished, Act<HttpRequest, HttpResponse>>(),                       // 76
    Convertor<DOGetterInt, Fn<int>>(),                                                  // 77
    Convertor<DOSetterInt, Act<int>>(),                                                 // 78
    Convertor<TweenCallback, Act<>>(),                                                  // 79
    Convertor<EventHandler, Act<Value, Value>>(),                                       // 80
});

// Has the same form as a table row, so the same code can apply it. The signature takes the shared
// pointer by value, which means that the delegate's own parameter holds a reference to the stream
// until the managed call returns. As with the tables, the value is only an enum and two function
// pointers built by a constexpr function, so it is ready before any dynamic initialization runs.
const DelegateRegistration kStream = Action<std::shared_ptr<qorm::IStream>>();

// No signature here is also in kTavrix, and a new row should keep it so. The row numbers go from 8
// to 10, so from there on a number is one more than the row's place: the row numbered 36 is the
// 35th, at index 34, and the two unnumbered rows bring the size to 37. Look a row up by its
// signature, not by its number. The convertors pair up as in the other table: row 4 wraps the
// signature of row 3, row 10 that of row 8, and row 11 the Action<> at the end.
const auto kLoader = std::to_array<DelegateRegistration>({
    Function<double, ObjDoublePair>(),                                            // 1
    Function<Obj, ObjDoublePair>(),                                               // 2
    Function<int, ObjDoublePair, ObjDoublePair>(),                                // 3
    Convertor<ComparisonObjDoublePair, Fn<int, ObjDoublePair, ObjDoublePair>>(),  // 4
    Action<Obj>(),                                                                // 5
    Function<Obj>(),                                                              // 6
    Action<Obj, Obj, bool>(),                                                     // 7
    Function<int, Obj, Obj>(),                                                    // 8
    Convertor<ComparisonObj, Fn<int, Obj, Obj>>(),                                // 10
    Convertor<UIAction, Act<>>(),                                                 // 11
    // The thread pool's procedure already names this signature, with a reference.
    Action<const Value&>(),  // 12
    // An array of objects of no fixed kind; the argument list's vector of values has a name of its own.
    Action<std::vector<std::any>>(),         // 13
    Action<int64_t>(),                       // 14
    Action<uint64_t>(),                      // 15
    Action<int>(),                           // 16
    Action<uint32_t>(),                      // 17
    Action<int16_t>(),                       // 18
    Action<uint16_t>(),                      // 19
    Action<char16_t>(),                      // 20
    Action<string>(),                        // 21
    Action<Value, Value>(),                  // 22
    Action<int, Value>(),                    // 23
    Action<int64_t, Value>(),                // 24
    Action<string, Value>(),                 // 25
    Function<bool>(),                        // 26
    Function<Reader>(),                      // 27
    Function<Value, Reader>(),               // 28
    Function<Value, Value>(),                // 29
    Function<bool, Reader>(),                // 30
    Function<int, Reader>(),                 // 31
    Function<string, Reader>(),              // 32
    Function<int64_t, Reader>(),             // 33
    Function<uint32_t, Reader>(),            // 34
    Function<std::vector<Obj>, Obj, Obj>(),  // 35
    Function<bool, Act<>, string>(),         // 36
    // What the convertors of the system's list call and nothing else registers.
    Function<int>(),
    Action<>(),
});

}  // namespace

// The span views the static array without copying it, so it stays valid for the whole run of the
// program. Its length, 80 here, comes from the array, whose size to_array deduces from the rows;
// adding a row therefore needs no count changed elsewhere.
std::span<const DelegateRegistration> TavrixDelegates() {
    return kTavrix;
}

// Refers to the static row itself, so a caller may keep the reference or its address. Calling its
// apply with a domain registers the action, just as for a row of either table.
const DelegateRegistration& StreamDelegate() {
    return kStream;
}

// A caller walks the span and runs apply on each row. For the first row, type gives the delegate
// that takes an ObjDoublePair and returns a double, and apply registers with the domain the Make
// function that builds such a delegate around a managed one.
std::span<const DelegateRegistration> LoaderDelegates() {
    return kLoader;
}

}  // namespace TavrixLogic
