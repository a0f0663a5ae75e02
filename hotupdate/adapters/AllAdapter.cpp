/*
 * Pairs the registration of the ten cross-binding adapters with the emptying of their static
 * handles. Register gives the domain one new shared description per adapter, and Release clears
 * the handles that the proxies of those same ten classes share. Both walk the adapters in the same
 * order, so an adapter added to one list needs its line in the other, or its handles would outlive
 * a release.
 */
#include "hotupdate/adapters/AllAdapter.h"

#include <memory>

#include "hotupdate/adapters/IComparable_1_HotInstanceAdapter.h"
#include "hotupdate/adapters/IDynamicECSManagerAdapter.h"
#include "hotupdate/adapters/IDynamicManagerAdapter.h"
#include "hotupdate/adapters/IECSManagerAdapter.h"
#include "hotupdate/adapters/IEquatable_1_HotInstanceAdapter.h"
#include "hotupdate/adapters/IManagerAdapter.h"
#include "hotupdate/adapters/ListAdapter.h"

namespace qorm {

void AllAdapter::Register(Script::Domain& domain) {
    // Raised ahead of the registrations, so a call that throws partway through them has already
    // counted.
    ++Registrations();
    domain.RegisterCrossBindingAdaptor(std::make_shared<IEquatable_1_HotInstanceAdapter>());
    domain.RegisterCrossBindingAdaptor(std::make_shared<IComparable_1_HotInstanceAdapter>());
    domain.RegisterCrossBindingAdaptor(std::make_shared<List_1_HotInstanceAdapter>());
    domain.RegisterCrossBindingAdaptor(std::make_shared<List_1_ByteAdapter>());
    domain.RegisterCrossBindingAdaptor(std::make_shared<List_1_UInt64Adapter>());
    domain.RegisterCrossBindingAdaptor(std::make_shared<List_1_List_1_UInt64Adapter>());
    domain.RegisterCrossBindingAdaptor(std::make_shared<IManagerAdapter>());
    domain.RegisterCrossBindingAdaptor(std::make_shared<IECSManagerAdapter>());
    domain.RegisterCrossBindingAdaptor(std::make_shared<IDynamicManagerAdapter>());
    domain.RegisterCrossBindingAdaptor(std::make_shared<IDynamicECSManagerAdapter>());
}

void AllAdapter::Release() {
    // Needs no domain: the descriptions registered above stay where they are, and only state held
    // per proxy class is dropped.
    IEquatable_1_HotInstanceAdapter::Adapter::ReleaseStaticField();
    IComparable_1_HotInstanceAdapter::Adapter::ReleaseStaticField();
    List_1_HotInstanceAdapter::Adapter::ReleaseStaticField();
    List_1_ByteAdapter::Adapter::ReleaseStaticField();
    List_1_UInt64Adapter::Adapter::ReleaseStaticField();
    List_1_List_1_UInt64Adapter::Adapter::ReleaseStaticField();
    IManagerAdapter::Adapter::ReleaseStaticField();
    IECSManagerAdapter::Adapter::ReleaseStaticField();
    IDynamicManagerAdapter::Adapter::ReleaseStaticField();
    IDynamicECSManagerAdapter::Adapter::ReleaseStaticField();
}

}  // namespace qorm
