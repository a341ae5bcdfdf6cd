/*
 * Keeps the list of live singletons and deletes them at shutdown. Constructors add to the list,
 * destructors remove from it, and the registry itself is created on first use.
 */
#include "foundation/manager/GlobalObject.h"

#include <algorithm>

namespace llib::manager {

namespace {
GlobalObjectRegistry* registry = nullptr;
}

GlobalObject::GlobalObject() {
    GlobalObjectRegistry::getInstance().add(this);
}

GlobalObject::~GlobalObject() {
    if (registry) {
        registry->remove(this);
    }
}

GlobalObjectRegistry& GlobalObjectRegistry::getInstance() {
    if (!registry) {
        registry = new GlobalObjectRegistry();
    }
    return *registry;
}

void GlobalObjectRegistry::destroyInstance() {
    delete registry;
    // Cleared only after the delete, since destructors running inside it still reach the registry
    // through this pointer.
    registry = nullptr;
}

void GlobalObjectRegistry::add(GlobalObject* object) {
    objects.push_back(object);
}

void GlobalObjectRegistry::remove(GlobalObject* object) {
    objects.erase(std::remove(objects.begin(), objects.end(), object), objects.end());
}

void GlobalObjectRegistry::deleteAll() {
    // The front is fetched anew each round because a deletion may itself change the list.
    while (!objects.empty()) {
        GlobalObject* first = objects.front();
        objects.erase(objects.begin());
        first->deleteInstance();
    }
    done = true;
}

GlobalObjectRegistry::~GlobalObjectRegistry() {
    if (!done) {
        deleteAll();
    }
}

} // namespace llib::manager
