// framework/core/IPoolCallback.h - what a component on a pooled object hears from its pool
//
// Implement it on any component of a pooled copy (the copy's root or its descendants). When a
// copy is taken out, OnCreateFromPool runs on every implementer of the copy and its active
// descendants, then OnPop on those of the copy's root object only; when it is parked,
// OnReturnToPool runs on the whole active tree, then OnPush on the root's own implementers.
#pragma once

class IPoolCallback {
public:
    virtual ~IPoolCallback() = default;

    virtual void OnCreateFromPool() = 0;   // taken out; whole active tree
    virtual void OnReturnToPool() = 0;     // parked; whole active tree
    virtual void OnPop() = 0;              // taken out; root object only, after OnCreateFromPool
    virtual void OnPush() = 0;             // parked; root object only, after OnReturnToPool
};
