#pragma once

#include <vector>

namespace llib::manager {

// Base of every process-wide singleton. Constructing one registers it; the
// registry deletes them all, in registration order, at the end of the run.
class GlobalObject {
public:
    GlobalObject();
    virtual void deleteInstance() = 0;
    // Leaves the registry, so that a singleton deleted on its own is not
    // deleted a second time by GlobalObjectRegistry::deleteAll.
    virtual ~GlobalObject();

    GlobalObject(const GlobalObject&) = delete;
    GlobalObject& operator=(const GlobalObject&) = delete;
};

class GlobalObjectRegistry {
public:
    static GlobalObjectRegistry& getInstance();
    // Empties and frees the process-wide registry (the entry's last step).
    static void destroyInstance();

    void add(GlobalObject* object);
    void remove(GlobalObject* object);
    // Deletes every registered object, first registered first, each already
    // out of the list when it is deleted.
    void deleteAll();
    bool isDone() const { return done; }
    const std::vector<GlobalObject*>& registered() const { return objects; }

    ~GlobalObjectRegistry();

private:
    GlobalObjectRegistry() = default;

    bool done = false;
    std::vector<GlobalObject*> objects;
};

} // namespace llib::manager
