// runtime/Members.h - which members a reflection lookup considers
//
// A filter combines a scope (Instance, Static) and a visibility (Public, NonPublic); a member
// matches when its scope and its visibility are both in the filter, as in a managed runtime's
// member lookup. Default is public instance and static members.
#pragma once

#include <cstdint>

namespace runtime {

enum class Members : uint8_t {
    None = 0,
    Instance = 1,                   // instance members
    Static = 2,                     // static members
    Public = 4,                     // public members
    NonPublic = 8,                  // private and protected members
    Default = Instance | Static | Public,
    All = Instance | Static | Public | NonPublic,
};

constexpr Members operator|(Members a, Members b) {
    return static_cast<Members>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr bool HasAny(Members filter, Members bits) {
    return (static_cast<uint8_t>(filter) & static_cast<uint8_t>(bits)) != 0;
}

// True when a member of this scope and visibility passes the filter.
constexpr bool MatchesMembers(Members filter, bool isStatic, bool isPublic) {
    return HasAny(filter, isStatic ? Members::Static : Members::Instance) &&
           HasAny(filter, isPublic ? Members::Public : Members::NonPublic);
}

}  // namespace runtime
