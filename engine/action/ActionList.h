#pragma once
// Collects the arguments of Sequence::create / Spawn::create: actions, RefPtrs,
// and an optional trailing nullptr, which is skipped.
#include <cstddef>
#include <vector>

#include "engine/action/Action.h"

namespace engine {

class ActionList {
public:
    template <class... A>
    static std::vector<RefPtr<Action>> collect(A&&... args) {
        std::vector<RefPtr<Action>> out;
        (push(out, std::forward<A>(args)), ...);
        return out;
    }

private:
    static void push(std::vector<RefPtr<Action>>&, std::nullptr_t) {}
    static void push(std::vector<RefPtr<Action>>& out, Action* a) { if (a) out.emplace_back(a); }
    template <class T>
    static void push(std::vector<RefPtr<Action>>& out, const RefPtr<T>& a) { if (a) out.emplace_back(a.get()); }
};

}  // namespace engine
