#include "items/runtime_class.h"

#include "config/gopher_setup.h"
#include "items/gopher_item.h"
#include "items/gopher_menu.h"

#include <deque>

namespace corvane {

namespace {

template <class T> RuntimeClass ClassOf(const char* name) {
    return RuntimeClass{name, 0, typeid(T), []() -> void* { return new T(); }};
}

// A deque, so that the records handed out stay where they are.
std::deque<RuntimeClass>& Classes() {
    // Registered here rather than by static objects in each file, which a
    // static library would drop.
    static std::deque<RuntimeClass> classes{
        ClassOf<CGopherItem>("CGopherItem"),
        ClassOf<CGopherList>("CGopherList"),
        ClassOf<CGopherSetup>("CGopherSetup"),
    };
    return classes;
}

} // namespace

bool RegisterRuntimeClass(RuntimeClass runtimeClass) {
    if (runtimeClass.name.empty() || !runtimeClass.create || FindRuntimeClass(runtimeClass.name))
        return false;
    Classes().push_back(std::move(runtimeClass));
    return true;
}

const RuntimeClass* FindRuntimeClass(std::string_view name) {
    for (const RuntimeClass& c : Classes())
        if (c.name == name)
            return &c;
    return nullptr;
}

} // namespace corvane
