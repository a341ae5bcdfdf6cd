#pragma once

namespace platform {

// Hands the free memory inside the heap back to the system. Loading a scene
// decodes many pictures and sounds through buffers that are freed at once;
// the allocator keeps the pages they leave between the pictures that stay,
// so they would count as the program's memory for as long as it runs.
// Nothing to do where the allocator offers no such call.
void releaseFreeMemory();

} // namespace platform
