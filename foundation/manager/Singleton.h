#pragma once

#include "foundation/manager/GlobalObject.h"

namespace llib::manager {

// The singleton pattern every GlobalObject follows: one instance in a static
// pointer, created on first use, deleted through deleteInstance.
// Derived classes: class X final : public Singleton<X> { friend Singleton<X>; X(); ... };
template <typename T> class Singleton : public GlobalObject {
public:
    static T& getInstance() {
        if (!instance) {
            instance = new T();
        }
        return *instance;
    }
    static bool exists() { return instance != nullptr; }

    void deleteInstance() override {
        T* self = instance;
        instance = nullptr;
        delete self;
    }

protected:
    Singleton() = default;
    ~Singleton() override {
        if (instance == this) {
            instance = nullptr;
        }
    }

private:
    static inline T* instance = nullptr;
};

} // namespace llib::manager
