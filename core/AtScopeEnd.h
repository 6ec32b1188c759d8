#pragma once
// A closing step that runs when the scope ends, however it ends (an early return, an exception):
// the one guard for state that a procedure sets and must put back.

#include <utility>

namespace core {

template <typename Action>
class AtScopeEnd {
public:
    explicit AtScopeEnd(Action action) : m_action(std::move(action)) {}
    ~AtScopeEnd() { m_action(); }
    AtScopeEnd(const AtScopeEnd&) = delete;
    AtScopeEnd& operator=(const AtScopeEnd&) = delete;

private:
    Action m_action;
};

}  // namespace core
