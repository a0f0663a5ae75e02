#pragma once

namespace Utils {

// A state of StateMgr<U, V>. States hold nothing per owner: every call passes the owner in.
template <class U, class V>
class IState {
public:
    virtual ~IState() = default;
    virtual bool CanEnter(V& target) = 0;
    virtual bool CanExit(V& target) = 0;
    virtual void Enter(V& target) = 0;
    virtual void Exit(V& target) = 0;
    virtual void Process(V& target) = 0;
    virtual U Id() const = 0;
    virtual void SetId(U id) = 0;
};

}  // namespace Utils
