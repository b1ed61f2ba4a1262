// Classes that can be made from their name: name, schema number and a default
// construction. CGopherItem, CGopherList and CGopherSetup are registered.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

namespace corvane {

struct RuntimeClass {
    std::string name;
    uint16_t schema = 0;
    std::type_index type = typeid(void);
    // A new default-constructed object of `type`.
    void* (*create)() = nullptr;
};

// False, and nothing changed, when the name is already registered.
bool RegisterRuntimeClass(RuntimeClass runtimeClass);

template <class T> bool RegisterRuntimeClass(std::string name) {
    return RegisterRuntimeClass(
        RuntimeClass{std::move(name), 0, typeid(T), []() -> void* { return new T(); }});
}

// The class registered under exactly `name`, or nullptr.
const RuntimeClass* FindRuntimeClass(std::string_view name);

// A new object of the class named `name`; nullptr when no such class is
// registered or it is not a T.
template <class T> std::unique_ptr<T> CreateObject(std::string_view name) {
    const RuntimeClass* runtimeClass = FindRuntimeClass(name);
    if (!runtimeClass || runtimeClass->type != std::type_index(typeid(T)))
        return nullptr;
    return std::unique_ptr<T>(static_cast<T*>(runtimeClass->create()));
}

} // namespace corvane
