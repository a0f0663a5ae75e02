/*
 * Creates a child domain of the runtime, fills it with assembly images, finds types in them and
 * takes the domain down again. What types and objects need of the domain sits in a shared
 * DomainState, so handles given out earlier can outlast the Domain and are told apart by its alive
 * flag. Entry points that touch the runtime call Detail::CheckEntry first, and the lookups then
 * make the domain current through a DomainScope. The delegate tables stand apart from that state:
 * they are plain maps from native types to the functions that build delegates.
 */
#include "platform/script/Domain.h"

#include <algorithm>
#include <cassert>
#include <string>

#include "platform/script/Host.h"
#include "platform/script/ManagedException.h"
#include "platform/script/Marshal.h"
#include "platform/script/SupportAssembly.h"

namespace Script {

namespace {

// Returns the image owned by the loaded assembly, which the caller borrows and must not close.
// Either stage can fail, opening the bytes or loading the assembly from them, and both failures
// end in the same exception type.
MonoImage* Load(Detail::DomainState& state, std::span<const std::byte> bytes, const std::string& name) {
    const Detail::DomainScope scope(state.domain);
    // The runtime files images by name; a unique one keeps a new image from being taken for an old one.
    static unsigned serial = 0;
    // The counter is shared by all domains: the first load of the process is named
    // "TavrixSupport.dll#1", and a second domain created right after it gets
    // "TavrixSupport.dll#2".
    const std::string unique = name + "#" + std::to_string(++serial);
    MonoImageOpenStatus status = MONO_IMAGE_OK;
    // The `true` makes the runtime copy the bytes, so the caller's buffer may go away after this
    // call.
    MonoImage* image = mono_image_open_from_data_with_name(
        reinterpret_cast<char*>(const_cast<std::byte*>(bytes.data())), std::uint32_t(bytes.size()), true,
        &status, false, unique.c_str());
    if (!image || status != MONO_IMAGE_OK) {
        throw ManagedException("System.BadImageFormatException",
                               "The image " + name + " is rejected: " + mono_image_strerror(status));
    }
    MonoAssembly* assembly = mono_assembly_load_from_full(image, unique.c_str(), &status, false);
    // The assembly holds its own reference to the image.
    mono_image_close(image);
    if (!assembly || status != MONO_IMAGE_OK) {
        throw ManagedException("System.BadImageFormatException",
                               "The assembly " + name + " is rejected: " + mono_image_strerror(status));
    }
    return mono_assembly_get_image(assembly);
}

// The order matters. Clearing `alive` makes CheckEntry reject surviving handles, ForgetDomain
// drops the native values held for the domain, and only then does the domain itself go.
void Unload(Detail::DomainState& state) {
    state.alive = false;
    Detail::ForgetDomain(state.domain);
    // A domain cannot be unloaded while the thread is in it, so the thread steps back to the root
    // domain.
    if (mono_domain_get() == state.domain) {
        mono_domain_set(mono_get_root_domain(), false);
    }
    MonoObject* exception = nullptr;
    mono_domain_try_unload(state.domain, &exception);
    assert(!exception && "the domain refused to unload");
}

// "Outer/Inner" or "Outer+Inner" in one image.
MonoClass* FindClass(MonoImage* image, std::string_view fullName) {
    // For "A.B.Outer/Mid+Inner" `nested` is 9 and the last dot of the outer part is at 3, giving
    // the namespace "A.B", the name "Outer" and the rest "Mid+Inner".
    const std::size_t nested = fullName.find_first_of("/+");
    const std::string_view outer = fullName.substr(0, nested);
    const std::size_t dot = outer.rfind('.');
    const std::string space(dot == std::string_view::npos ? std::string_view() : outer.substr(0, dot));
    const std::string name(dot == std::string_view::npos ? outer : outer.substr(dot + 1));
    MonoClass* klass = mono_class_from_name(image, space.c_str(), name.c_str());
    std::string_view rest =
        nested == std::string_view::npos ? std::string_view() : fullName.substr(nested + 1);
    // Goes down one nesting level per round; a level that is not found leaves `klass` null, which
    // ends the loop and becomes the result.
    while (klass && !rest.empty()) {
        const std::size_t next = rest.find_first_of("/+");
        const std::string_view inner = rest.substr(0, next);
        MonoClass* found = nullptr;
        void* iterator = nullptr;
        while (MonoClass* candidate = mono_class_get_nested_types(klass, &iterator)) {
            if (inner == mono_class_get_name(candidate)) {
                found = candidate;
                break;
            }
        }
        klass = found;
        rest = next == std::string_view::npos ? std::string_view() : rest.substr(next + 1);
    }
    return klass;
}

}  // namespace

// The state reaches m_state only once the support assembly is in place. The destructor does not
// run for a constructor that throws, so the handler unloads the half-made domain itself.
Domain::Domain(const std::string& name) {
    Host::Start();
    auto state = std::make_shared<Detail::DomainState>();
    state->domain = mono_domain_create_appdomain(const_cast<char*>(name.c_str()), nullptr);
    if (!state->domain) {
        throw Runtime::InvalidOperationException("The domain " + name + " cannot be created.");
    }
    Detail::TrackDomain(state);
    try {
        state->support = Load(*state, SupportAssembly(), "TavrixSupport.dll");
        state->nativeObject = mono_class_from_name(state->support, "Script", "NativeObject");
        state->nativeId = mono_class_get_field_from_name(state->nativeObject, "id");
    } catch (...) {
        Unload(*state);
        throw;
    }
    m_state = std::move(state);
}

Domain::~Domain() {
    Detail::CheckEntry(*m_state);
    Unload(*m_state);
}

// The image is listed only after Load returns. List order also decides lookups: FindType takes the
// first image that has the name.
void Domain::LoadAssembly(std::span<const std::byte> image, const std::string& name) {
    Detail::CheckEntry(*m_state);
    m_state->loaded.push_back(Load(*m_state, image, name));
}

std::vector<Type> Domain::Types() const {
    Detail::CheckEntry(*m_state);
    const Detail::DomainScope scope(m_state->domain);
    std::vector<Type> types;
    for (MonoImage* image : m_state->loaded) {
        const int rows = mono_image_get_table_rows(image, MONO_TABLE_TYPEDEF);
        // Row 1 is the module's pseudo-type.
        for (int row = 2; row <= rows; ++row) {
            // A token is the table's tag joined with the row, so row 2 is 0x02000002. A row whose
            // class does not load is left out of the result.
            if (MonoClass* klass = mono_class_get(image, MONO_TOKEN_TYPE_DEF | std::uint32_t(row))) {
                types.emplace_back(m_state, mono_class_get_type(klass));
            }
        }
    }
    return types;
}

void Domain::RegisterCrossBindingAdaptor(std::shared_ptr<CrossBindingAdaptor> adaptor) {
    Detail::CheckEntry(*m_state);
    m_state->adaptors.push_back(std::move(adaptor));
    // Cached answers, "no adaptor" among them, may be different with the new adaptor, so they are
    // worked out again on demand.
    m_state->adaptorOf.clear();
}

void Domain::RegisterDelegate(const Runtime::NativeType& type, DelegateFactory factory) {
    // The key is the address of the type descriptor, so lookups must use the same descriptor
    // object.
    m_delegates[&type] = std::move(factory);
}

void Domain::RegisterDelegateConvertor(const Runtime::NativeType& target, const Runtime::NativeType& source,
                                       DelegateConvertor convert) {
    m_convertors[&target] = Convertor{&source, std::move(convert)};
}

bool Domain::IsDelegateRegistered(const Runtime::NativeType& type) const {
    return m_delegates.contains(&type) || m_convertors.contains(&type);
}

// A convertor for the target takes precedence over a factory registered for it. Only one step is
// followed: the convertor's source needs a factory of its own, not another convertor.
Runtime::Value Domain::ToNativeDelegate(std::shared_ptr<Object> managed,
                                        const Runtime::NativeType& target) const {
    if (!managed) {
        return {};
    }
    const Runtime::NativeType* made = &target;
    const auto convertor = m_convertors.find(&target);
    if (convertor != m_convertors.end()) {
        made = convertor->second.source;
    }
    const auto factory = m_delegates.find(made);
    if (factory == m_delegates.end()) {
        throw Runtime::NotSupportedException("Cannot find convertor for " + target.FullName() +
                                             "; register the delegate type first.");
    }
    Runtime::Value native = factory->second(std::move(managed));
    return convertor != m_convertors.end() ? convertor->second.convert(native) : native;
}

std::optional<Type> Domain::FindType(std::string_view fullName) const {
    Detail::CheckEntry(*m_state);
    const Detail::DomainScope scope(m_state->domain);
    // Searched in this order: loaded assemblies, the support assembly, corlib. The first match
    // wins.
    std::vector<MonoImage*> images = m_state->loaded;
    images.push_back(m_state->support);
    images.push_back(mono_get_corlib());
    for (MonoImage* image : images) {
        if (MonoClass* klass = FindClass(image, fullName)) {
            return Type(m_state, mono_class_get_type(klass));
        }
    }
    if (fullName.find_first_of("[<") == std::string_view::npos) {
        return std::nullopt;
    }
    // A generic instance is made, not listed: the runtime's own name parser builds it, in the
    // reflection spelling ("List`1[System.Int32]") or the metadata one ("List`1<System.Int32>").
    std::string name(fullName);
    // Both spellings become the reflection one: "List`1<Outer/Inner>" turns into
    // "List`1[Outer+Inner]".
    std::replace(name.begin(), name.end(), '<', '[');
    std::replace(name.begin(), name.end(), '>', ']');
    std::replace(name.begin(), name.end(), '/', '+');
    for (MonoImage* image : images) {
        if (MonoType* type = mono_reflection_type_from_name(name.data(), image)) {
            // The parser makes a type of its own; the class's is the one every other path gives.
            return Type(m_state, mono_class_get_type(mono_class_from_mono_type(type)));
        }
    }
    return std::nullopt;
}

}  // namespace Script
