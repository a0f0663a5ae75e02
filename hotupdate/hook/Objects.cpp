/*
 * Hands the pooled argument array back on destruction and owns the shared empty one.
 */
#include "hotupdate/hook/Objects.h"

namespace IL {

Objects::~Objects() {
    ObjectArrayPools::Delete(m_objs);
}

const ObjectArray& EmptyObjs::Emptys() {
    static const ObjectArray emptys = std::make_shared<std::vector<Runtime::Value>>();
    return emptys;
}

}  // namespace IL
